/*
 * Tries the library names in order and gives back a table of C functions from the first one that
 * loads and has them all. A name that fails leaves its reason in a list, which reaches the caller
 * only when no name succeeds. Hunspell's own declarations appear only inside decltype, so this
 * code needs no link to the library.
 */
#include "spelling/HunspellLibrary.h"

#include <hunspell/hunspell.h>

#include <QLibrary>

namespace quorvel {

namespace {

// Takes the function name from the library into target, whose type is the header's own declaration.
template <typename Function> bool resolve(QLibrary& library, const char* name, Function*& target)
{
    // Function is deduced from the pointer passed in, so the symbol takes that pointer's type; a
    // missing symbol comes back null.
    target = reinterpret_cast<Function*>(library.resolve(name));
    return target != nullptr;
}

} // namespace

Result<std::shared_ptr<const HunspellLibrary>> HunspellLibrary::load(const QStringList& names)
{
    QStringList reasons;
    for (const QString& name : names) {
        // QLibrary's destructor does not unload, so the resolved pointers outlive this local.
        QLibrary library(name);
        if (!library.load()) {
            reasons.append(library.errorString());
            continue;
        }
        auto functions = std::make_shared<HunspellLibrary>();
        // The casts check that the header's declarations and ours agree.
        decltype(&Hunspell_create) create = nullptr;
        decltype(&Hunspell_destroy) destroy = nullptr;
        decltype(&Hunspell_spell) spell = nullptr;
        decltype(&Hunspell_suggest) suggest = nullptr;
        decltype(&Hunspell_free_list) freeList = nullptr;
        decltype(&Hunspell_add) add = nullptr;
        decltype(&Hunspell_get_dic_encoding) dictionaryEncoding = nullptr;
        // One missing function rules out the whole library, so a returned table holds no null
        // pointer.
        if (!resolve(library, "Hunspell_create", create) || !resolve(library, "Hunspell_destroy", destroy) ||
            !resolve(library, "Hunspell_spell", spell) || !resolve(library, "Hunspell_suggest", suggest) ||
            !resolve(library, "Hunspell_free_list", freeList) || !resolve(library, "Hunspell_add", add) ||
            !resolve(library, "Hunspell_get_dic_encoding", dictionaryEncoding)) {
            reasons.append(QStringLiteral("%1 lacks a function of Hunspell's C interface").arg(name));
            continue;
        }
        // Assigned without a cast: a header signature that differs from the field's type stops the
        // build here.
        functions->create = create;
        functions->destroy = destroy;
        functions->spell = spell;
        functions->suggest = suggest;
        functions->freeList = freeList;
        functions->add = add;
        functions->dictionaryEncoding = dictionaryEncoding;
        functions->loadedName = name;
        return std::shared_ptr<const HunspellLibrary>(std::move(functions));
    }
    // An empty names list skips the loop and leaves no reasons, hence the separate text for that
    // case.
    return Error{
        ErrorCode::FileNotFound,
        QStringLiteral("the spelling library could not be loaded (%1); install the Debian package "
                       "libhunspell-1.7-0")
            .arg(reasons.isEmpty() ? QStringLiteral("no library name to try") : reasons.join(QStringLiteral("; ")))};
}

} // namespace quorvel

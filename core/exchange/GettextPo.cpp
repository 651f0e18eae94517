#include "exchange/GettextPo.h"
#include "exchange/GettextPoSeam.h"

#include <QString>

#include <dlfcn.h>

#include <type_traits>

// The name a function is exported under. Several of gettext-po.h's names are macros for versioned symbols
// (po_file_read is po_file_read_v3), which its declarations expand to; the lookup must expand them too.
#define QUORVEL_STRINGIZE(text) #text
#define QUORVEL_EXPORTED_NAME(function) QUORVEL_STRINGIZE(function)

// Looks function up into the member of the same signature.
#define QUORVEL_RESOLVE(member, function)                                                                              \
    static_assert(std::is_same_v<decltype(GettextPo::member), decltype(&::function)>);                                 \
    resolve(functions.member, QUORVEL_EXPORTED_NAME(function))

namespace quorvel {
namespace {

QString reasonOf(const char* text)
{
    return text ? QString::fromLocal8Bit(text) : QStringLiteral("unknown reason");
}

Result<GettextPo> loadGettextPo(const QByteArray& fileName)
{
    const QString library = QString::fromLocal8Bit(fileName);
    // Never closed: it serves the rest of the process, and the leak suppressions of the sanitizer and valgrind
    // runs match its frames by the library's name, which only a mapped library has.
    void* handle = dlopen(fileName.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return Error{
            ErrorCode::MissingLibrary,
            QStringLiteral("cannot load %1, which reads and writes PO files (%2)").arg(library, reasonOf(dlerror()))};
    GettextPo functions;
    const char* missing = nullptr;
    const auto resolve = [&](auto& member, const char* name) {
        if (missing)
            return;
        member = reinterpret_cast<std::remove_reference_t<decltype(member)>>(dlsym(handle, name));
        if (!member)
            missing = name;
    };
    QUORVEL_RESOLVE(fileCreate, po_file_create);
    QUORVEL_RESOLVE(fileRead, po_file_read);
    QUORVEL_RESOLVE(fileWrite, po_file_write);
    QUORVEL_RESOLVE(fileFree, po_file_free);
    QUORVEL_RESOLVE(fileDomainHeader, po_file_domain_header);
    QUORVEL_RESOLVE(headerField, po_header_field);
    QUORVEL_RESOLVE(messageIterator, po_message_iterator);
    QUORVEL_RESOLVE(messageIteratorFree, po_message_iterator_free);
    QUORVEL_RESOLVE(nextMessage, po_next_message);
    QUORVEL_RESOLVE(messageInsert, po_message_insert);
    QUORVEL_RESOLVE(messageCreate, po_message_create);
    QUORVEL_RESOLVE(messageMsgctxt, po_message_msgctxt);
    QUORVEL_RESOLVE(messageSetMsgctxt, po_message_set_msgctxt);
    QUORVEL_RESOLVE(messageMsgid, po_message_msgid);
    QUORVEL_RESOLVE(messageSetMsgid, po_message_set_msgid);
    QUORVEL_RESOLVE(messageMsgidPlural, po_message_msgid_plural);
    QUORVEL_RESOLVE(messageMsgstr, po_message_msgstr);
    QUORVEL_RESOLVE(messageSetMsgstr, po_message_set_msgstr);
    QUORVEL_RESOLVE(messageSetComments, po_message_set_comments);
    QUORVEL_RESOLVE(messageExtractedComments, po_message_extracted_comments);
    QUORVEL_RESOLVE(messageSetExtractedComments, po_message_set_extracted_comments);
    QUORVEL_RESOLVE(messageIsObsolete, po_message_is_obsolete);
    if (missing)
        return Error{ErrorCode::MissingLibrary,
                     QStringLiteral("%1 has no function %2, which reading and writing PO files needs (is it an "
                                    "older version of the library?)")
                         .arg(library, QString::fromLatin1(missing))};
    return functions;
}

QByteArray& libraryFileName()
{
    // The soname the build found the library under.
    static QByteArray fileName = QUORVEL_GETTEXTPO_SONAME;
    return fileName;
}

} // namespace

Result<const GettextPo*> gettextPo()
{
    static const Result<GettextPo> loaded = loadGettextPo(libraryFileName());
    if (!loaded)
        return loaded.error();
    return &loaded.value();
}

void setGettextPoLibraryFileName(const QByteArray& fileName)
{
    libraryFileName() = fileName;
}

Failure probeGettextPoLibrary(const QByteArray& fileName)
{
    const Result<GettextPo> loaded = loadGettextPo(fileName);
    if (!loaded)
        return loaded.error();
    return std::nullopt;
}

} // namespace quorvel

#include "spelling/SpellChecker.h"

#include "files/AtomicWrite.h"
#include "spelling/DictionaryText.h"
#include "spelling/HunspellLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace quorvel {

namespace {

// The words Ignore accepted in this run, by language: a checker opened again for the language (the editor
// does when the language changes and comes back) still accepts them.
struct IgnoredWords {
    QMutex mutex;
    QHash<QString, QSet<QString>> byLanguage;
};

IgnoredWords& ignoredWords()
{
    static IgnoredWords words;
    return words;
}

bool isIgnored(const QString& language, QStringView word)
{
    IgnoredWords& ignored = ignoredWords();
    const QMutexLocker lock(&ignored.mutex);
    const auto found = ignored.byLanguage.constFind(language);
    return found != ignored.byLanguage.cend() && found->contains(word.toString());
}

// A language name is a file name's stem ("de_DE"), never a path.
bool isLanguageName(const QString& language)
{
    return !language.isEmpty() && !language.contains(QLatin1Char('/')) && language != QLatin1String(".") &&
           language != QLatin1String("..") && !language.contains(QChar(0));
}

// A personal word list file's bytes; a missing or unreadable file is an empty list, so that spelling works
// before the first Add.
QByteArray readPersonalWordFile(const QString& path)
{
    // Only a regular file: a FIFO or a device put in its place would block the open or never end.
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The words of a personal word list: a word a line, UTF-8, blank lines and a line's surrounding spaces left
// out.
QStringList personalWords(const QByteArray& fileBytes)
{
    QStringList words;
    const QString text = QString::fromUtf8(fileBytes);
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        const QStringView word = line.trimmed();
        if (!word.isEmpty())
            words.append(word.toString());
    }
    return words;
}

// The typographic apostrophe a translator may type, and the plain one most dictionaries list words with.
constexpr char16_t kRightSingleQuote = u'\u2019';

} // namespace

struct SpellChecker::Handle {
    std::shared_ptr<const HunspellLibrary> library;
    Hunhandle* hunspell = nullptr;
    ~Handle()
    {
        if (hunspell)
            library->destroy(hunspell);
    }
};

Result<std::shared_ptr<SpellChecker>> SpellChecker::open(const QString& language, const SpellingPlaces& places)
{
    auto library = HunspellLibrary::load(places.libraryNames);
    if (!library)
        return library.error();

    QString affixPath;
    QString dictionaryPath;
    if (isLanguageName(language)) {
        for (const QString& folder : places.dictionaryFolders) {
            const QString affix = QDir(folder).filePath(language + QStringLiteral(".aff"));
            const QString dictionary = QDir(folder).filePath(language + QStringLiteral(".dic"));
            if (QFileInfo(affix).isFile() && QFileInfo(dictionary).isFile()) {
                affixPath = affix;
                dictionaryPath = dictionary;
                break;
            }
        }
    }
    if (affixPath.isEmpty())
        return Error{ErrorCode::FileNotFound,
                     QStringLiteral("no dictionary of the language %1 is installed (looked for %1.aff and %1.dic "
                                    "in %2); install its Debian package hunspell-* or put both files in %3")
                         .arg(language, places.dictionaryFolders.join(QStringLiteral(", ")),
                              places.dictionaryFolders.value(0, QStringLiteral("a dictionary folder")))};

    auto handle = std::make_unique<Handle>();
    handle->library = library.value();
    handle->hunspell = handle->library->create(QFile::encodeName(affixPath).constData(),
                                               QFile::encodeName(dictionaryPath).constData());
    if (!handle->hunspell)
        return Error{ErrorCode::MalformedFile,
                     QStringLiteral("the dictionary \"%1\" could not be read").arg(dictionaryPath)};

    const char* encoding = handle->library->dictionaryEncoding(handle->hunspell);
    auto text = DictionaryText::forEncoding(encoding ? QByteArray(encoding) : QByteArray("ISO8859-1"));
    if (!text)
        return Error{text.error().code,
                     QStringLiteral("%1 (dictionary \"%2\")").arg(text.error().description, affixPath)};

    std::shared_ptr<SpellChecker> checker(new SpellChecker);
    checker->m_language = language;
    checker->m_personalWordFile = QDir(places.personalWordFolder).filePath(language + QStringLiteral(".txt"));
    checker->m_library = library.value();
    checker->m_text = std::make_unique<DictionaryText>(std::move(text).value());
    checker->m_handle = std::move(handle);
    for (const QString& word : personalWords(readPersonalWordFile(checker->m_personalWordFile))) {
        checker->m_personalWords.insert(word);
        // Hunspell then also takes the word's capitalised and upper-case forms, as for its own words.
        if (const auto bytes = checker->m_text->encode(word))
            checker->m_library->add(checker->m_handle->hunspell, bytes->constData());
    }
    return checker;
}

SpellChecker::~SpellChecker() = default;

QString SpellChecker::language() const
{
    return m_language;
}

QString SpellChecker::personalWordFile() const
{
    return m_personalWordFile;
}

bool SpellChecker::dictionaryAccepts(QStringView word) const
{
    const auto bytes = m_text->encode(word);
    return bytes && m_library->spell(m_handle->hunspell, bytes->constData()) != 0;
}

bool SpellChecker::isCorrect(QStringView word) const
{
    if (word.isEmpty() || m_personalWords.contains(word.toString()) || isIgnored(m_language, word))
        return true;
    if (dictionaryAccepts(word))
        return true;
    if (word.contains(QChar(kRightSingleQuote))) {
        QString plain = word.toString();
        plain.replace(QChar(kRightSingleQuote), QLatin1Char('\''));
        return dictionaryAccepts(plain);
    }
    return false;
}

QStringList SpellChecker::suggestions(QStringView word) const
{
    const auto bytes = m_text->encode(word);
    if (!bytes || bytes->isEmpty())
        return {};
    char** list = nullptr;
    const int count = m_library->suggest(m_handle->hunspell, &list, bytes->constData());
    QStringList suggested;
    for (int i = 0; i < count; ++i) {
        const QString suggestion = m_text->decode(list[i]);
        if (!suggestion.isEmpty() && !suggested.contains(suggestion))
            suggested.append(suggestion);
    }
    if (list)
        m_library->freeList(m_handle->hunspell, &list, count);
    return suggested;
}

void SpellChecker::ignore(const QString& word)
{
    IgnoredWords& ignored = ignoredWords();
    const QMutexLocker lock(&ignored.mutex);
    ignored.byLanguage[m_language].insert(word);
}

Failure SpellChecker::addToPersonalWords(const QString& word)
{
    const QString trimmed = word.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(QLatin1Char('\n')) || trimmed.contains(QLatin1Char('\r')))
        return Error{
            ErrorCode::MalformedFile,
            QStringLiteral("\"%1\" is not one word for the personal word list \"%2\"").arg(word, m_personalWordFile)};

    // The file as it is now, which another copy of the program may have added to since this one opened it;
    // its lines are kept as they are and the word goes after them.
    QByteArray bytes = readPersonalWordFile(m_personalWordFile);
    if (!personalWords(bytes).contains(trimmed)) {
        if (!bytes.isEmpty() && !bytes.endsWith('\n'))
            bytes.append('\n');
        bytes.append(trimmed.toUtf8());
        bytes.append('\n');
        const QString folder = QFileInfo(m_personalWordFile).absolutePath();
        if (!QDir().mkpath(folder))
            return Error{ErrorCode::IoError,
                         QStringLiteral("the folder of the personal word list \"%1\" could not be made")
                             .arg(m_personalWordFile)};
        if (const Failure failed = writeFileAtomically(m_personalWordFile, bytes)) {
            QString description = failed->description;
            if (!description.contains(m_personalWordFile))
                description = QStringLiteral("the personal word list \"%1\" could not be written (%2)")
                                  .arg(m_personalWordFile, description);
            return Error{failed->code, description};
        }
    }
    m_personalWords.insert(trimmed);
    if (const auto encoded = m_text->encode(trimmed))
        m_library->add(m_handle->hunspell, encoded->constData());
    return std::nullopt;
}

} // namespace quorvel

#pragma once

// Archives built by the tests themselves, in both games' header forms, with a checksum and with an
// encrypted header made with a key pair generated here; and a reader of the games' lookup rule to hold
// every archive the program writes against. None of it uses the program's own archive code.

#include <QByteArray>
#include <QList>
#include <QtEndian>

#include <nettle/blowfish.h>
#include <nettle/knuth-lfib.h>
#include <nettle/rsa.h>
#include <nettle/sha1.h>

#include <gmp.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace mixtest {

struct Entry {
    quint32 id;
    QByteArray bytes;
};

enum class Form { Plain, Flagged };

inline void put32(QByteArray& out, quint32 value)
{
    char word[4];
    qToLittleEndian(value, word);
    out.append(word, 4);
}

inline void put16(QByteArray& out, quint16 value)
{
    char word[2];
    qToLittleEndian(value, word);
    out.append(word, 2);
}

inline quint32 get32(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

inline QByteArray sha1(const QByteArray& bytes)
{
    sha1_ctx context;
    sha1_init(&context);
    sha1_update(&context, size_t(bytes.size()), reinterpret_cast<const uint8_t*>(bytes.constData()));
    QByteArray digest(SHA1_DIGEST_SIZE, '\0');
    sha1_digest(&context, SHA1_DIGEST_SIZE, reinterpret_cast<uint8_t*>(digest.data()));
    return digest;
}

// The id as the games' rule computes it, written out again for the tests: little-endian words of the
// upper-cased name, each added to the sum rotated left by one, a short last word padded with zeros.
inline quint32 idOf(QByteArray name)
{
    name = name.toUpper();
    while (name.size() % 4)
        name.append('\0');
    quint32 sum = 0;
    for (qsizetype at = 0; at < name.size(); at += 4)
        sum = ((sum << 1) | (sum >> 31)) + get32(name, at);
    return sum;
}

// The index entries sorted by id as a signed number, the order the games' binary search needs.
inline void sortSigned(std::vector<std::array<quint32, 3>>& index)
{
    std::sort(index.begin(), index.end(), [](const auto& a, const auto& b) { return qint32(a[0]) < qint32(b[0]); });
}

// The plain header and index of entries laid out in body in the given order, gap bytes between them.
inline QByteArray plainHeader(const std::vector<Entry>& entries, QByteArray& body, const QByteArray& gap = {})
{
    std::vector<std::array<quint32, 3>> index;
    for (const Entry& entry : entries) {
        body += gap;
        index.push_back({entry.id, quint32(body.size()), quint32(entry.bytes.size())});
        body += entry.bytes;
    }
    sortSigned(index);
    QByteArray header;
    put16(header, quint16(entries.size()));
    put32(header, quint32(body.size()));
    for (const auto& row : index)
        for (quint32 value : row)
            put32(header, value);
    return header;
}

// A key pair of the games' size (320 bits, exponent 65537), the same every run.
struct KeyPair {
    KeyPair()
    {
        rsa_public_key_init(&publicKey);
        rsa_private_key_init(&privateKey);
        knuth_lfib_ctx random;
        knuth_lfib_init(&random, 20270103);
        mpz_set_ui(publicKey.e, 65537);
        rsa_generate_keypair(&publicKey, &privateKey, &random, reinterpret_cast<nettle_random_func*>(knuth_lfib_random),
                             nullptr, nullptr, 320, 0);
    }
    ~KeyPair()
    {
        rsa_public_key_clear(&publicKey);
        rsa_private_key_clear(&privateKey);
    }
    KeyPair(const KeyPair&) = delete;
    KeyPair& operator=(const KeyPair&) = delete;

    QByteArray modulusBigEndian() const
    {
        QByteArray bytes((mpz_sizeinbase(publicKey.n, 2) + 7) / 8, '\0');
        mpz_export(bytes.data(), nullptr, 1, 1, 0, 0, publicKey.n);
        return bytes;
    }

    // The key block that carries blowfishKey: 39-byte pieces, little-endian numbers, each taken to the
    // private exponent and stored as 40 little-endian bytes.
    QByteArray keyBlock(const QByteArray& blowfishKey) const
    {
        constexpr int plain = 39;
        constexpr int cipher = 40;
        QByteArray padded = blowfishKey;
        while (padded.size() % plain)
            padded.append('\0');
        QByteArray block;
        mpz_t number;
        mpz_init(number);
        for (qsizetype at = 0; at < padded.size(); at += plain) {
            mpz_import(number, plain, -1, 1, 0, 0, padded.constData() + at);
            rsa_compute_root(&privateKey, number, number);
            QByteArray piece(cipher, '\0');
            mpz_export(piece.data(), nullptr, -1, 1, 0, 0, number);
            block += piece;
        }
        mpz_clear(number);
        return block;
    }

    rsa_public_key publicKey;
    rsa_private_key privateKey;
};

inline const KeyPair& testKeys()
{
    static const KeyPair keys;
    return keys;
}

struct Build {
    Form form = Form::Plain;
    bool checksum = false;
    bool encrypted = false;
    QByteArray gap;      // bytes before every entry in the body
    QByteArray trailing; // bytes after the archive's end
};

// Red Alert's form, with the flags given.
inline Build flagged(bool checksum = false, bool encrypted = false, QByteArray gap = {}, QByteArray trailing = {})
{
    Build build;
    build.form = Form::Flagged;
    build.checksum = checksum;
    build.encrypted = encrypted;
    build.gap = std::move(gap);
    build.trailing = std::move(trailing);
    return build;
}

// An archive of the entries, their bytes in the body in the given order.
inline QByteArray archive(const std::vector<Entry>& entries, const Build& build = {})
{
    QByteArray body;
    QByteArray header = plainHeader(entries, body, build.gap);
    QByteArray out;
    if (build.form == Form::Flagged) {
        put16(out, 0);
        put16(out, quint16((build.checksum ? 1 : 0) | (build.encrypted ? 2 : 0)));
    }
    if (build.encrypted) {
        const QByteArray blowfishKey = QByteArray("quorvel's test key, fifty-six bytes long, for Blowfish!!").left(56);
        out += testKeys().keyBlock(blowfishKey);
        while (header.size() % BLOWFISH_BLOCK_SIZE)
            header.append('\0');
        blowfish_ctx context;
        blowfish_set_key(&context, size_t(blowfishKey.size()),
                         reinterpret_cast<const uint8_t*>(blowfishKey.constData()));
        QByteArray cipher(header.size(), '\0');
        blowfish_encrypt(&context, size_t(header.size()), reinterpret_cast<uint8_t*>(cipher.data()),
                         reinterpret_cast<const uint8_t*>(header.constData()));
        header = cipher;
    }
    out += header;
    out += body;
    if (build.checksum)
        out += sha1(body);
    return out + build.trailing;
}

// What the games' lookup finds in a plain-headed archive (either form, as the program writes them): the
// index binary-searched by signed id, the entry at its offset from the body's start.
struct Lookup {
    explicit Lookup(QByteArray bytes)
        : archive(std::move(bytes))
    {
        qsizetype at = 0;
        if (qFromLittleEndian<quint16>(archive.constData()) == 0) {
            flags = qFromLittleEndian<quint16>(archive.constData() + 2);
            at = 4;
        }
        count = qFromLittleEndian<qint16>(archive.constData() + at);
        bodySize = get32(archive, at + 2);
        indexStart = at + 6;
        bodyStart = indexStart + qsizetype(count) * 12;
    }

    quint32 idAt(int i) const { return get32(archive, indexStart + qsizetype(i) * 12); }

    std::optional<QByteArray> find(quint32 id) const
    {
        int low = 0;
        int high = count - 1;
        while (low <= high) {
            const int middle = (low + high) / 2;
            const qint32 here = qint32(idAt(middle));
            if (here == qint32(id)) {
                const qsizetype row = indexStart + qsizetype(middle) * 12;
                return archive.mid(bodyStart + get32(archive, row + 4), get32(archive, row + 8));
            }
            if (here < qint32(id))
                low = middle + 1;
            else
                high = middle - 1;
        }
        return std::nullopt;
    }

    bool checksumMatches() const
    {
        return archive.mid(bodyStart + bodySize, 20) == sha1(archive.mid(bodyStart, bodySize));
    }

    QByteArray archive;
    quint16 flags = 0;
    qint16 count = 0;
    quint32 bodySize = 0;
    qsizetype indexStart = 0;
    qsizetype bodyStart = 0;
};

} // namespace mixtest

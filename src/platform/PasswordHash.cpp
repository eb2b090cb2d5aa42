/*
 * Turns passwords into salted hashes in a text form and checks typed passwords against it.
 * HashPassword and VerifyPassword both go through Derive, so the same password, salt and count
 * give the same key. Failure travels as an empty value: an empty key makes HashPassword return an
 * empty string, on which StoredPasswordForm falls back to the value it was given.
 */
#include "platform/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QByteArray>
#include <QStringList>

namespace {

const QString hashMark = QStringLiteral("$pbkdf2-sha256$");
constexpr int saltBytes = 16;
constexpr int hashBytes = 32;
// A stored count far above any this program writes is no hash of ours: it would
// hold the window for minutes or hours, so it is refused without hashing.
constexpr int largestIterationsTrusted = 10 * DefaultPasswordIterations;

QByteArray Derive(const QByteArray& password, const QByteArray& salt, int iterations)
{
    QByteArray key(hashBytes, '\0');
    const int ok = PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                                     reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                                     iterations, EVP_sha256(), hashBytes, reinterpret_cast<unsigned char*>(key.data()));
    return ok == 1 ? key : QByteArray();
}

// The lengths are compared first, as CRYPTO_memcmp reads the same count from both. An empty key
// from a failed Derive therefore never equals the 32 bytes expected.
bool SameBytes(const QByteArray& a, const QByteArray& b)
{
    return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

} // namespace

QString HashPassword(const QString& plain, int iterations)
{
    QByteArray salt(saltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), saltBytes) != 1)
        return QString();
    const QByteArray key = Derive(plain.toUtf8(), salt, iterations);
    if (key.isEmpty())
        return QString();
    return hashMark + QString::number(iterations) + u'$' + QString::fromLatin1(salt.toBase64()) + u'$'
           + QString::fromLatin1(key.toBase64());
}

bool IsHashedPassword(const QString& stored)
{
    return stored.startsWith(hashMark);
}

bool VerifyPassword(const QString& typed, const QString& stored)
{
    if (!IsHashedPassword(stored))
        return SameBytes(typed.toUtf8(), stored.toUtf8());
    // Base64 has no dollar sign, so a well-formed value splits into exactly count, salt and hash.
    const QStringList parts = stored.mid(hashMark.size()).split(u'$');
    if (parts.size() != 3)
        return false;
    bool ok = false;
    const int iterations = parts[0].toInt(&ok);
    // With the default of 120000 the limit is 1200000; the count is checked before any hashing
    // starts.
    if (!ok || iterations < 1 || iterations > largestIterationsTrusted)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[1].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[2].toLatin1());
    if (salt.isEmpty() || expected.size() != hashBytes)
        return false;
    return SameBytes(Derive(typed.toUtf8(), salt, iterations), expected);
}

QString StoredPasswordForm(const QString& held, int iterations)
{
    // Hashing a hash again would leave a value that the password no longer matches.
    if (held.isEmpty() || IsHashedPassword(held))
        return held;
    // Should hashing ever fail, the password stays as it was rather than being lost.
    const QString hashed = HashPassword(held, iterations);
    return hashed.isEmpty() ? held : hashed;
}

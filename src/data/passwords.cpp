/*
 * Wraps libsodium for login passwords, and each function calls initSodium before any other
 * libsodium call. HashPassword and VerifyPassword both pass the text through NormalizedPassword,
 * so " senha " and "SENHA" hash and verify alike. RandomPassword draws from a fixed alphabet.
 */
#include "data/passwords.h"

#include <sodium.h>
#include <stdexcept>

namespace orlena {

namespace {
void initSodium()
{
    // The static runs sodium_init once per process; a failure is kept, so every later call throws
    // as well.
    static const bool ok = sodium_init() >= 0;
    if (!ok)
        throw std::runtime_error("libsodium não pôde ser iniciada");
}
} // namespace

QString NormalizedPassword(const QString &typed)
{
    return typed.trimmed().toUpper();
}

QString HashPassword(const QString &typed)
{
    initSodium();
    const QByteArray pw = NormalizedPassword(typed).toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("sem memória para calcular a senha");
    return QString::fromLatin1(out);
}

bool VerifyPassword(const QString &hash, const QString &typed)
{
    // An empty stored hash never matches, whatever was typed.
    if (hash.isEmpty())
        return false;
    initSodium();
    const QByteArray h = hash.toLatin1();
    const QByteArray pw = NormalizedPassword(typed).toUtf8();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), static_cast<unsigned long long>(pw.size())) == 0;
}

QString RandomPassword(int length)
{
    initSodium();
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString out;
    for (int i = 0; i < length; ++i)
        out += QLatin1Char(alphabet[randombytes_uniform(sizeof alphabet - 1)]);
    return out;
}

} // namespace orlena

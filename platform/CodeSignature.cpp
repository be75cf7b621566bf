/*
 * Decides whether a file carries a valid Ed25519 signature made with the private half of a
 * configured key. checkSignature takes the key text from the profile, decodes it, then reads the
 * file and its signature and lets OpenSSL compare them, leaving at the first step that fails with
 * a result naming that step. The verifySignature overloads reduce that result to a bool, and
 * describe turns it into text.
 */
#include "platform/CodeSignature.h"

#include "platform/FileSystem.h"
#include "platform/WholeFile.h"

#include <openssl/evp.h>

#include <memory>
#include <optional>
#include <vector>

namespace platform {

namespace {

constexpr std::size_t publicKeySize = 32;
constexpr std::size_t signatureSize = 64;

using Bytes = std::vector<unsigned char>;

// The raw key from its base64 text, or nothing when the text is not 32 bytes of base64.
std::optional<Bytes> decodeKey(const std::string& text) {
    std::string trimmed;
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            trimmed += c;
        }
    }
    // Base64 packs three bytes into four characters, so a 32-byte key is 44 characters: 44 / 4 * 3
    // gives a 33-byte buffer, and the single '=' at the end takes the count back to 32.
    if (trimmed.empty() || trimmed.size() % 4 != 0) {
        return std::nullopt;
    }
    Bytes decoded(trimmed.size() / 4 * 3);
    const int length = EVP_DecodeBlock(decoded.data(), reinterpret_cast<const unsigned char*>(trimmed.data()),
                                       static_cast<int>(trimmed.size()));
    if (length < 0) {
        return std::nullopt;
    }
    // EVP_DecodeBlock counts the padding as zero bytes.
    std::size_t size = static_cast<std::size_t>(length);
    for (auto it = trimmed.rbegin(); it != trimmed.rend() && *it == '='; ++it) {
        --size;
    }
    if (size != publicKeySize) {
        return std::nullopt;
    }
    decoded.resize(size);
    return decoded;
}

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

} // namespace

SignatureCheck checkSignature(const std::string& file, const Profile& profile) {
    const std::string keyText = profile.readString(Profile::installUS, codeSigningKeyValue, "");
    if (keyText.empty()) {
        return SignatureCheck::NoKey;
    }
    const std::optional<Bytes> rawKey = decodeKey(keyText);
    if (!rawKey) {
        return SignatureCheck::BadKey;
    }
    const std::unique_ptr<EVP_PKEY, KeyFree> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, rawKey->data(), rawKey->size()));
    if (!key) {
        return SignatureCheck::BadKey;
    }
    // The suffix is added to the resolved name, so the signature is looked for beside the file
    // that was really found. Its own name is resolved again because its spelling may differ in
    // case too.
    const std::string resolved = fs::resolvePath(file);
    const std::optional<std::string> content = fs::readFile(resolved);
    if (!content) {
        return SignatureCheck::NoFile;
    }
    const std::optional<std::string> signature = fs::readFile(fs::resolvePath(resolved + signatureSuffix));
    if (!signature) {
        return SignatureCheck::NoSignature;
    }
    if (signature->size() != signatureSize) {
        return SignatureCheck::BadSignature;
    }
    const std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    // The digest type stays null because Ed25519 does its own hashing. It also works only in one
    // call over the whole message, which is why the content is read into memory first.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
        return SignatureCheck::BadSignature;
    }
    const int result = EVP_DigestVerify(
        context.get(), reinterpret_cast<const unsigned char*>(signature->data()), signature->size(),
        reinterpret_cast<const unsigned char*>(content->data()), content->size());
    // EVP_DigestVerify returns 0 for a mismatch and may return a negative value for other errors,
    // so the result must be compared with 1; testing it for nonzero would accept those errors.
    return result == 1 ? SignatureCheck::Verified : SignatureCheck::BadSignature;
}

const char* describe(SignatureCheck check) {
    switch (check) {
    case SignatureCheck::Verified:
        return "verified";
    case SignatureCheck::NoKey:
        return "no code-signing key (profile value CodeSigningKey of InstallUS)";
    case SignatureCheck::BadKey:
        return "the code-signing key is not a base64 Ed25519 public key";
    case SignatureCheck::NoFile:
        return "the file cannot be read";
    case SignatureCheck::NoSignature:
        return "no signature file beside it";
    case SignatureCheck::BadSignature:
        return "the signature does not verify";
    }
    return "not verified";
}

bool verifySignature(const std::string& file, const Profile& profile) {
    return checkSignature(file, profile) == SignatureCheck::Verified;
}

bool verifySignature(const std::string& file) {
    return verifySignature(file, Profile());
}

} // namespace platform

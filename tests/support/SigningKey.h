#pragma once
// An Ed25519 key pair made for one test: its public key in the form of the profile value
// CodeSigningKey, and detached signatures written beside files as the signature check expects.

#include <memory>
#include <string>

typedef struct evp_pkey_st EVP_PKEY;

namespace testsupport {

class SigningKey {
public:
    SigningKey();
    SigningKey(const SigningKey&) = delete;
    SigningKey& operator=(const SigningKey&) = delete;
    ~SigningKey();

    // The 32 raw public-key bytes in base64.
    std::string publicKeyBase64() const;
    // Writes the signature of the file's bytes to file + ".sig".
    void signFile(const std::string& file) const;

private:
    EVP_PKEY* m_key {nullptr};
};

} // namespace testsupport

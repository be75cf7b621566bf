#pragma once
// Code-signature checks before downloaded or installed code is loaded or started: an Ed25519
// signature in file + ".sig" against the public key of the profile value `CodeSigningKey`.

#include "platform/Profile.h"

#include <string>

namespace platform {

// The profile value (section InstallUS) holding the trusted public key: the 32 raw key bytes in
// base64. The signature file holds the 64 raw signature bytes.
constexpr const char* codeSigningKeyValue = "CodeSigningKey";
constexpr const char* signatureSuffix = ".sig";

enum class SignatureCheck { Verified, NoKey, BadKey, NoFile, NoSignature, BadSignature };

// Every outcome but Verified means the file must not run.
SignatureCheck checkSignature(const std::string& file, const Profile& profile);
// Why a file was not verified, for the log ("verified" for Verified).
const char* describe(SignatureCheck check);

// True only when the signature verifies against the key of the given (or the user's) profile.
[[nodiscard]] bool verifySignature(const std::string& file, const Profile& profile);
[[nodiscard]] bool verifySignature(const std::string& file);

} // namespace platform

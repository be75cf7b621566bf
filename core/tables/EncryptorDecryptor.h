#pragma once
// File-to-file byte scrambler for the tables' scrambled copies and for character packages: every
// byte passes through a chain of three fixed substitution tables.

#include "platform/ReplacingFile.h"

#include <string>

class EncryptorDecryptor {
public:
    using Durability = platform::fs::ReplacingFile::Durability;

    // When the input does not exist, says so in a message box and keeps an empty input name, so
    // that encrypt and decrypt then leave the output untouched. An output made again from its
    // input at will (a package being built) may skip the flush to disk: Durability::Unflushed.
    EncryptorDecryptor(const std::string& inputFile, const std::string& outputFile,
                       Durability durability = Durability::Flushed);

    void encrypt();
    void decrypt();

    // The scrambled copy of a data file: the same folder, the file name written backwards. The
    // characters table keeps its historical copy name "SBUW", on which stored files rely.
    static std::string copyPath(const std::string& dataPath);

    // One byte through the scrambling chain and back; the file operations apply these.
    static unsigned char scrambleByte(unsigned char b);
    static unsigned char unscrambleByte(unsigned char b);

    const std::string& inputFile() const { return m_inputFile; }
    const std::string& outputFile() const { return m_outputFile; }

private:
    void transform(bool scramble);

    std::string m_inputFile;
    std::string m_outputFile;
    Durability m_durability;
};

#pragma once
// A character type as its characters see it: where its files lie, its textures and the switch to
// the missing look. WubType implements it, so that Wub needs nothing of WubType.

#include <string>

class TypeTextures;

class TypeOfWub {
public:
    // The section of the type's attribute file that holds its presentation settings.
    static constexpr char attributeSection[] = "WubData";

    virtual const std::string& getFolder() const = 0;
    virtual const std::string& getFolderName() const = 0;
    virtual const std::string& getAttributeFile() const = 0;
    virtual const std::string& modelFile() const = 0;
    virtual const std::string& soundFile() const = 0;
    virtual TypeTextures* textures() const = 0;
    virtual void useMissingWub() = 0;

protected:
    TypeOfWub() = default;
    TypeOfWub(const TypeOfWub&) = default;
    TypeOfWub& operator=(const TypeOfWub&) = default;
    // Never deleted through this side: the series owns its types as WubType.
    ~TypeOfWub() = default;
};

#pragma once
// The document of one character viewer: the character shown (the catalogue owns it; the link
// lapses when the character goes), its title and the loading of its model into the view.

#include <memory>
#include <string>

class C3dIMView;
class Wub;
class Wubker;

class CQuorvanaDoc {
public:
    explicit CQuorvanaDoc(Wub* character = nullptr);
    CQuorvanaDoc(const CQuorvanaDoc&) = delete;
    CQuorvanaDoc& operator=(const CQuorvanaDoc&) = delete;
    // Clears the character's scene reference; the character itself stays with its type.
    ~CQuorvanaDoc();

    // The character, or null when there is none or it has gone.
    Wub* character() const;
    void setCharacter(Wub* character);
    // Without a character, the path name finds one in the catalogue.
    void setPathName(std::string path) { m_pathName = std::move(path); }
    const std::string& pathName() const { return m_pathName; }
    const std::string& title() const { return m_title; }
    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    // Has the character load its model for the view (the character alone sees the event) and
    // takes the title from the type's TYPENAME. Throws ErrorEv when the path name finds no
    // character in the catalogue.
    void loadToScene(C3dIMView& view, const Wubker* catalogue);
    bool hasFileName() const;

private:
    Wub* m_character {nullptr};
    std::weak_ptr<const void> m_characterAlive;
    std::string m_pathName;
    std::string m_title;
    bool m_modified {false};
};

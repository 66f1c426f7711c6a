#pragma once
// Which program this process is. Each program's main sets it once; shared
// classes ask it where the editions differ.

namespace vm {

enum class Edition { Desktop, SecondDesktop, Handheld, Updater };

Edition CurrentEdition();
void SetEdition(Edition edition);

inline bool IsHandheld() { return CurrentEdition() == Edition::Handheld; }
inline bool IsDesktop()
{
    return CurrentEdition() == Edition::Desktop || CurrentEdition() == Edition::SecondDesktop;
}

// Sets an edition for the lifetime of the object (tests cover every edition
// in one run).
class EditionScope {
public:
    explicit EditionScope(Edition e) : m_old(CurrentEdition()) { SetEdition(e); }
    ~EditionScope() { SetEdition(m_old); }
    EditionScope(const EditionScope&) = delete;
    EditionScope& operator=(const EditionScope&) = delete;

private:
    Edition m_old;
};

} // namespace vm

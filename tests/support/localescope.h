#pragma once
// Switches the process to a comma-decimal locale for one test, so that any
// number formatted through the user's locale shows up as a fault.

#include <clocale>
#include <string>

namespace vm::test {

class CommaLocaleScope {
public:
    CommaLocaleScope()
    {
        const char* old = std::setlocale(LC_ALL, nullptr);
        m_old = old ? old : "C";
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "C.UTF-8"}) {
            if (std::setlocale(LC_ALL, name)) {
                m_active = std::string(name).rfind("C.", 0) != 0;
                break;
            }
        }
    }
    ~CommaLocaleScope() { std::setlocale(LC_ALL, m_old.c_str()); }
    CommaLocaleScope(const CommaLocaleScope&) = delete;
    CommaLocaleScope& operator=(const CommaLocaleScope&) = delete;

    // False when the machine has no comma-decimal locale.
    bool Active() const { return m_active; }

private:
    std::string m_old;
    bool m_active = false;
};

} // namespace vm::test

#pragma once
// Repeated clicks on a control that reveal what the operator does not
// normally see (service controls, the cutter path).

namespace vm {

class ClickCounter {
public:
    explicit constexpr ClickCounter(int needed) : m_needed(needed) {}

    // Counts a click; true once as many as needed have been counted.
    bool Click() { return ++m_clicks >= m_needed; }
    // Counts on from `counted` clicks.
    void Restart(int counted = 0) { m_clicks = counted; }
    int Needed() const { return m_needed; }

private:
    int m_needed;
    int m_clicks = 0;
};

} // namespace vm

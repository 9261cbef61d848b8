#pragma once
// Every dialog and message box of a program goes through one interface of
// the program's own, so that tests hand in the answers and never wait on a
// modal dialog. A DialogSeam holds the dialogs in force for one such
// interface: the program's real ones, unless a test has handed in others.

template <class Interface>
class DialogSeam
{
public:
    explicit DialogSeam(Interface& real)
        : m_real(real)
    {}

    Interface& current() const { return m_replacement ? *m_replacement : m_real; }

    // Hands in other dialogs (not owned); nullptr gives the real ones back.
    void replace(Interface* replacement) { m_replacement = replacement; }

private:
    Interface& m_real;
    Interface* m_replacement = nullptr;
};

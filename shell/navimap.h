#pragma once
// The main window: a narrow bar of eight command buttons under the caption
// "Kartovo". Closing it runs the shut-down sequence.

#include "shell/activation.h"

#include <QPushButton>
#include <QWidget>
#include <array>

class navimap final : public QWidget, public ActivationAware
{
public:
    static constexpr char windowName[] = "navimap";

    navimap();

    QPushButton* Caxisinput;
    QPushButton* cfile;
    QPushButton* Csetting;
    QPushButton* Cdrawdisplay;
    QPushButton* Cdrawprinter;
    QPushButton* Croute; // "Route": the route window
    QPushButton* Coption;
    QPushButton* Command1;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_shutDown = false;
};

// While a Display or Print draws, the buttons Coordinate, File, Setting,
// Display and Print cannot be pressed; each gets back the state it had.
// Option and Close are not touched.
class DrawingButtonsLock
{
public:
    explicit DrawingButtonsLock(navimap& bar);
    ~DrawingButtonsLock();
    DrawingButtonsLock(const DrawingButtonsLock&) = delete;
    DrawingButtonsLock& operator=(const DrawingButtonsLock&) = delete;

private:
    std::array<QPushButton*, 5> m_buttons;
    std::array<bool, 5> m_enabled;
};

// Enables Display and Print: done after every fill of the projection table.
void enableDrawingButtons();

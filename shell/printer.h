#pragma once
// The one printer of the run and the measure of its page.
//
// The page is a value measured when it is first asked for: by a drawing, a
// range conversion, the settings save (pageMetrics), and measured afresh at
// the moments the windows take a new measure (readPageMetrics). Until then
// the chart state's page is not a number, so that a read that goes round
// pageMetrics shows at once instead of passing for a page.

#include <functional>

class QPrinter;
struct PageMetrics;

// The run's printer, created at the first call: high resolution, A4 portrait
// with 10 mm margins all round (190 x 277 mm printable) unless the user picks
// another printer, paper or orientation in "Printer setup".
QPrinter& printer();

// Measures the printable size of the page in millimetres now and writes it
// into chartState's page. A printer that reports no page (no printer
// installed, a page of zero size) leaves the last good measure in place, or
// the A4 default before there is one, so nothing downstream divides by zero.
// Returns the page.
const PageMetrics& readPageMetrics();

// The page as last measured; measured now when it has not been since the
// chart state was set up, or when a measure is awaited (whenPageMeasured).
const PageMetrics& pageMetrics();

// Runs `action` once, right after the next measure of the page, whoever
// asks for it: what start-up derives from the page. A later call replaces
// an action that has not run yet.
void whenPageMeasured(std::function<void()> action);

namespace printer_testing {
// Forgets the printer, so that the next call creates it afresh.
void reset();
// How many times the page has been measured since the program started.
int pageMeasures();
} // namespace printer_testing

#pragma once
// The one printer of the run and the measure of its page.

class QPrinter;

// The run's printer, created at the first call: high resolution, A4 portrait
// with 10 mm margins all round (190 x 277 mm printable) unless the user picks
// another printer, paper or orientation in "Printer setup".
QPrinter& printer();

// Printable size of the page in millimetres, written into chartState's
// page. A printer that reports no page (no printer
// installed, a page of zero size) leaves the last good measure in place, or
// the A4 default before there is one, so nothing downstream divides by zero.
void readPageMetrics();

namespace printer_testing {
// Forgets the printer, so that the next call creates it afresh.
void reset();
// How many times the page has been measured since the program started.
int pageMeasures();
} // namespace printer_testing

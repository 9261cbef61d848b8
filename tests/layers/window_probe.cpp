// Built against the window libraries below the chart's windows only: the
// form kit and the converter. As it stands it includes each of their headers
// and links every object file of them: they compile and link without the
// chart program. With KARTOVO_INCLUDE_ABOVE it also includes the header named
// there, of a layer above the library it is built against, which must not
// compile there (tests/layers/CMakeLists.txt); KARTOVO_PROBE_FORM_KIT leaves
// out the converter's headers, for a probe against the kit alone.

#ifndef KARTOVO_PROBE_FORM_KIT
#include "converter/converter_dialogs.h"
#include "converter/form1.h"
#include "converter/mapped_file.h"
#include "converter/scenery_conversion.h"
#include "converter/scenery_file.h"
#include "converter/scenery_line.h"
#include "converter/scenery_text_output.h"
#include "converter/twips.h"
#include "numtext/numtext.h"
#endif
#include "shell/checkboxvalue.h"
#include "shell/dialogseam.h"
#include "shell/formcontrols.h"
#include "shell/formwindows.h"
#include "shell/hourglass.h"
#include "shell/twips.h"

#ifdef KARTOVO_INCLUDE_ABOVE
#include KARTOVO_INCLUDE_ABOVE
#endif

int main()
{
    return 0;
}

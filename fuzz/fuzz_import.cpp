// Fuzz target for the import window "File" as the user drives it.
//
// Input layout: byte 0 chooses the kind (APT, VOR, NDB, modulo 3), byte 1 the
// delimiter (comma, tab, blank, modulo 3) and, by byte 1 / 3 modulo 4, the
// "Label fields" (empty, "2", "3,1" or "2-4"); then the texts of "Lat position",
// "Lon position" and "Field numbers", each ended by a zero byte (a missing
// text is empty); the rest is the content of the navaid file. The texts go
// into the window's own fields, which the import reads as field numbers, so
// every ordering of the two positions is met, latitude after longitude
// among them; "Import" reads the file through the open dialog and appends to
// the kind's pick list, which is emptied again afterwards.

#include "navdata/filedialog.h"
#include "navdata/picklist.h"
#include "shell/windowregistry.h"
#include "windowsfuzzing.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

WindowsFuzzing* environment;

// The text up to the next zero byte, or to the end; `from` moves past it.
QString nextText(const QByteArray& bytes, qsizetype& from)
{
    qsizetype end = bytes.indexOf('\0', from);
    if (end < 0)
        end = bytes.size();
    const QString text = QString::fromLatin1(bytes.mid(from, end - from));
    from = std::min(end + 1, bytes.size());
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    environment = &startWindowsFuzzing(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    Filedialog& file = window<Filedialog>();
    QRadioButton* kinds[] = {file.Oairport, file.Ovor, file.Ondb};
    QRadioButton* delimiters[] = {file.Odemic, file.Odemit, file.Odemis};
    kinds[static_cast<std::uint8_t>(bytes[0]) % 3]->setChecked(true);
    delimiters[static_cast<std::uint8_t>(bytes[1]) % 3]->setChecked(true);
    static const QString labelFields[] = {QString(), QStringLiteral("2"), QStringLiteral("3,1"),
                                          QStringLiteral("2-4")};
    file.setLabelFields(labelFields[static_cast<std::uint8_t>(bytes[1]) / 3 % 4]);
    qsizetype from = 2;
    file.Tidopos->setText(nextText(bytes, from));
    file.Tkeidopos->setText(nextText(bytes, from));
    file.Tfield->setText(nextText(bytes, from));

    const QString path =
        QDir(environment->directory.path()).filePath(QStringLiteral("navaids.txt"));
    putFuzzFile(path, bytes.mid(from));

    environment->dialogs.openAnswers = {path};
    file.Cfileopen->click();

    PickListWindow* target = pickListWindow(file.getid());
    if (!target)
        std::abort();
    // The three lists of the all-list always hold the same number of items.
    const int count = target->List1[0]->count();
    if (target->List1[1]->count() != count || target->List1[2]->count() != count)
        std::abort();
    target->Cclear->click();
    environment->dialogs.messages.clear();
    return 0;
}

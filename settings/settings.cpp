#include "settings/settings.h"

#include "entry/axisinput.h"
#include "entry/numericfield.h"
#include "entry/setting.h"
#include "navdata/filedialog.h"
#include "navdata/picklist.h"
#include "numtext/numtext.h"
#include "render/drawbox.h"
#include "settings/listsettings.h"
#include "settings/optionbox.h"
#include "settings/ownsettingsfile.h"
#include "settings/picklistfile.h"
#include "settings/planningsettings.h"
#include "settings/settingsfile.h"
#include "shell/chartstate.h"
#include "shell/checkboxvalue.h"
#include "shell/dialogs.h"
#include "shell/navimap.h"
#include "shell/printer.h"
#include "shell/twips.h"
#include "shell/windowregistry.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <array>
#include <optional>

namespace {

// The run's one record: what was read at start, refreshed group by group at exit.
SettingsRecord& theRecord()
{
    static SettingsRecord record;
    return record;
}

// The run's own settings, kept like the record: what kartovo.ini (or, once,
// an old block in kartovo.cfg) held at start, refreshed with the rows the
// values follow, written at exit into kartovo.ini.
OwnSettings& theOwnSettings()
{
    static OwnSettings values;
    return values;
}

// kartovo.ini could not be read at start: it is not written over at exit,
// so that nothing in it is lost, and an old block in kartovo.cfg stays.
bool& ownSettingsUnread()
{
    static bool unread = false;
    return unread;
}

const QString fileName = QString::fromLatin1(SETTINGS_FILE_NAME);
const QString ownFileName = QString::fromLatin1(OWN_SETTINGS_FILE_NAME);
const QString listsFileName = QString::fromLatin1(PICK_LIST_FILE_NAME);
const QString MESSAGE_TITLE = QStringLiteral("Kartovo");

// The groups the last load put back.
std::array<bool, SETTINGS_GROUP_COUNT>& loadedGroups()
{
    static std::array<bool, SETTINGS_GROUP_COUNT> loaded{};
    return loaded;
}
// What the last load found and put back beyond the groups of the record.
struct LoadedAtStart
{
    // A settings file was read: this is not the first run.
    bool settingsFile = false;
    bool windowPositions = false;
    bool pickLists = false;
    // The values of the rows kept in kartovo.ini alone were put back.
    bool chartLayers = false;
    bool route = false;
    // What kartovo.ini held for the pick lists' row and the window sizes.
    ListSettings lists;
};

LoadedAtStart& loadedAtStart()
{
    static LoadedAtStart loaded;
    return loaded;
}

// The bytes of the record's groups, from their first offset to the next
// group's.
constexpr std::array<std::pair<qsizetype, qsizetype>, SETTINGS_GROUP_COUNT> GROUP_BYTES = {{
    {44, 52},
    {52, 54},
    {54, 62},
    {62, 82},
    {82, 84},
    {84, 92},
    {92, 94},
    {94, 96},
    {96, 98},
    {98, 122},
}};

// Option buttons of one group in the order of their codes.
template <std::size_t N>
using Options = std::array<QRadioButton*, N>;

// Selects the option of `code`; a code outside the list selects nothing and
// leaves the current choice in place.
template <std::size_t N>
void selectOption(const Options<N>& options, int code)
{
    if (code < 0 || code >= int(N))
        return;
    options[code]->setChecked(true);
}

// The code of the selected option, or `unchanged` when none is selected.
template <std::size_t N>
std::int16_t selectedOption(const Options<N>& options, std::int16_t unchanged)
{
    std::int16_t code = 0;
    for (QRadioButton* option : options) {
        if (option->isChecked())
            return code;
        ++code;
    }
    return unchanged;
}

// The 22 boxes of the option window in record order.
struct OptionBoxes
{
    std::array<QCheckBox*, 10> load;
    QCheckBox* loadWindows;
    std::array<QCheckBox*, 10> save;
    QCheckBox* saveWindows;
};

OptionBoxes optionBoxes(optionbox& box)
{
    return {box.Cl, box.Clwindow, box.C, box.Cswindow};
}

// The nine windows whose positions the record keeps, in its order.
std::array<QWidget*, SETTINGS_WINDOW_COUNT> positionedWindows()
{
    return {&window<navimap>(),     &window<axisinput>(), &window<Filedialog>(),
            &window<setting>(),     &window<drawbox>(),   &window<optionbox>(),
            &window<airportlist>(), &window<vorlist>(),   &window<ndblist>()};
}

void restoreNumber(QLineEdit& field, std::int16_t stored)
{
    writeNumberText(field, plainNumberText(stored));
}

std::int16_t fieldNumber(const QLineEdit& field)
{
    return toRecordInt16(leadingNumber(field.text()));
}

// The unit options exist in both range windows under the same names.
Options<3> heightUnits(const auto& w)
{
    return {w.Otakasadeg, w.Otakasakm, w.Otakasanm};
}
Options<3> widthUnits(const auto& w)
{
    return {w.Ohabadeg, w.Ohabakm, w.Ohabanm};
}

// Origin position codes 0 to 8: bottom row, middle row, top row, each from the left.
Options<9> originPositions(const setting& s)
{
    return {s.oleftbtm, s.obtm,     s.orightbtm, s.oleft,    s.ocenter,
            s.oright,   s.olefttop, s.otop,      s.orighttop};
}

// Top and Left of a window; one not loaded yet gets them when it is.
template <class W>
void restorePosition(const WindowPosition& position)
{
    whenLoaded<W>([position](W& w) {
        moveWindowTwips(w, position.left, position.top);
        if (w.isVisible())
            keepOnScreen(w);
    });
}

// Controls of a window not loaded yet get their values when it is; the
// chart state takes at once what it follows of them.
void restoreGroup(SettingsGroup group, const SettingsRecord& r)
{
    switch (group) {
    case SettingsGroup::Origin:
        chartState.originLat = r.originLat;
        chartState.originLon = r.originLon;
        break;
    case SettingsGroup::ImportKind:
        whenLoaded<Filedialog>([code = r.importKind](Filedialog& f) {
            selectOption(Options<3>{f.Oairport, f.Ovor, f.Ondb}, code);
        });
        break;
    case SettingsGroup::RecordFormat:
        whenLoaded<Filedialog>([r](Filedialog& f) {
            selectOption(Options<3>{f.Odemic, f.Odemit, f.Odemis}, r.delimiter);
            restoreNumber(*f.Tidopos, r.latPosition);
            restoreNumber(*f.Tkeidopos, r.lonPosition);
            restoreNumber(*f.Tfield, r.fieldCount);
        });
        break;
    case SettingsGroup::Range: {
        chartState.heightDeg = r.heightDeg;
        chartState.widthDeg = r.widthDeg;
        const auto selectUnits = [height = r.heightUnit, width = r.widthUnit](auto& w) {
            selectOption(heightUnits(w), height);
            selectOption(widthUnits(w), width);
        };
        whenLoaded<axisinput>(selectUnits);
        whenLoaded<setting>(selectUnits);
        break;
    }
    case SettingsGroup::OriginPosition:
        whenLoaded<setting>(
            [code = r.originPosition](setting& s) { selectOption(originPositions(s), code); });
        break;
    case SettingsGroup::EdgeValues:
        whenLoaded<setting>([r](setting& s) {
            setCheckBoxValue(*s.Ckright, r.edgeRight);
            setCheckBoxValue(*s.Cktop, r.edgeTop);
            setCheckBoxValue(*s.Ckleft, r.edgeLeft);
            setCheckBoxValue(*s.Ckbottom, r.edgeBottom);
        });
        break;
    case SettingsGroup::ScaleBar:
        whenLoaded<setting>(
            [value = r.scaleBar](setting& s) { setCheckBoxValue(*s.Ckscale, value); });
        break;
    case SettingsGroup::LineInterval:
        // The draw-settings window carries a selection to gridStepDeg and
        // auxDivision whoever makes it; an index outside 0..3 selects nothing.
        // The chart state takes the selection now, and the window when it
        // is loaded, which start-up leaves to the first use.
        if (r.lineInterval >= 0 && r.lineInterval < std::int16_t(GRID_STEPS.size()))
            chartState.gridStepDeg = GRID_STEPS[std::size_t(r.lineInterval)];
        whenLoaded<setting>(
            [code = r.lineInterval](setting& s) { selectOption(s.Olineint, code); });
        break;
    case SettingsGroup::AuxiliaryLine:
        if (r.auxDivision >= 0 && r.auxDivision < std::int16_t(AUX_DIVISIONS.size()))
            chartState.auxDivision = AUX_DIVISIONS[std::size_t(r.auxDivision)];
        whenLoaded<setting>([code = r.auxDivision](setting& s) { selectOption(s.Oauxdiv, code); });
        break;
    case SettingsGroup::NavaidFormat:
        whenLoaded<setting>([r](setting& s) {
            setCheckBoxValue(*s.ckapt, r.symbols[0]);
            setCheckBoxValue(*s.ckvor, r.symbols[1]);
            setCheckBoxValue(*s.ckndb, r.symbols[2]);
            const std::array<QLineEdit*, 9> fields = {s.llapt, s.llvor, s.llndb, s.laapt, s.lavor,
                                                      s.landb, s.fsapt, s.fsvor, s.fsndb};
            for (int k = 0; k < 3; ++k) {
                restoreNumber(*fields[k], r.leaderLengths[k]);
                restoreNumber(*fields[3 + k], r.leaderAngles[k]);
                restoreNumber(*fields[6 + k], r.fontSizes[k]);
            }
        });
        break;
    }
}

void refreshGroup(SettingsGroup group, SettingsRecord& r)
{
    switch (group) {
    case SettingsGroup::Origin:
        r.originLat = toRecordInt32(chartState.originLat);
        r.originLon = toRecordInt32(chartState.originLon);
        break;
    case SettingsGroup::ImportKind: {
        Filedialog& f = window<Filedialog>();
        r.importKind = selectedOption(Options<3>{f.Oairport, f.Ovor, f.Ondb}, r.importKind);
        break;
    }
    case SettingsGroup::RecordFormat: {
        Filedialog& f = window<Filedialog>();
        r.delimiter = selectedOption(Options<3>{f.Odemic, f.Odemit, f.Odemis}, r.delimiter);
        r.latPosition = fieldNumber(*f.Tidopos);
        r.lonPosition = fieldNumber(*f.Tkeidopos);
        r.fieldCount = fieldNumber(*f.Tfield);
        break;
    }
    case SettingsGroup::Range: {
        setting& s = window<setting>();
        r.heightDeg = chartState.heightDeg;
        r.widthDeg = chartState.widthDeg;
        r.heightUnit = selectedOption(heightUnits(s), r.heightUnit);
        r.widthUnit = selectedOption(widthUnits(s), r.widthUnit);
        break;
    }
    case SettingsGroup::OriginPosition:
        r.originPosition = selectedOption(originPositions(window<setting>()), r.originPosition);
        break;
    case SettingsGroup::EdgeValues: {
        setting& s = window<setting>();
        r.edgeRight = checkBoxValue(*s.Ckright);
        r.edgeTop = checkBoxValue(*s.Cktop);
        r.edgeLeft = checkBoxValue(*s.Ckleft);
        r.edgeBottom = checkBoxValue(*s.Ckbottom);
        break;
    }
    case SettingsGroup::ScaleBar:
        r.scaleBar = checkBoxValue(*window<setting>().Ckscale);
        break;
    case SettingsGroup::LineInterval:
        r.lineInterval = selectedOption(window<setting>().Olineint, r.lineInterval);
        break;
    case SettingsGroup::AuxiliaryLine:
        r.auxDivision = selectedOption(window<setting>().Oauxdiv, r.auxDivision);
        break;
    case SettingsGroup::NavaidFormat: {
        setting& s = window<setting>();
        r.symbols = {checkBoxValue(*s.ckapt), checkBoxValue(*s.ckvor), checkBoxValue(*s.ckndb)};
        r.leaderLengths = {fieldNumber(*s.llapt), fieldNumber(*s.llvor), fieldNumber(*s.llndb)};
        r.leaderAngles = {fieldNumber(*s.laapt), fieldNumber(*s.lavor), fieldNumber(*s.landb)};
        r.fontSizes = {fieldNumber(*s.fsapt), fieldNumber(*s.fsvor), fieldNumber(*s.fsndb)};
        break;
    }
    }
}

// ---- What is the program's own and not the record's: kartovo.ini --------
//
// One entry per group of keys, in the section of the window they belong to:
// the Option row whose "Load" and "save" boxes they follow, how the current
// values are taken at exit and how stored ones are put back at start. A new
// setting of the program's own is one more entry here; a new Option row one
// more SettingsGroup.

namespace keys {
const QString originLat = QStringLiteral("Coordinate/originLat");
const QString originLon = QStringLiteral("Coordinate/originLon");
const QString keepLabelsApart = QStringLiteral("Setting/keepLabelsApart");
const QString labelFields = QStringLiteral("File/labelFields");
const QString aeronauticalSymbols = QStringLiteral("Setting/aeronauticalSymbols");
const QString hemisphereLetters = QStringLiteral("Setting/hemisphereLetters");
const QString roundScaleBar = QStringLiteral("Setting/roundScaleBar");
const QString fitGrid = QStringLiteral("Setting/fitGrid");
// The Option row of the layers added to the chart: its boxes and its values.
const QString chartLayersLoad = QStringLiteral("Option/chartLayersLoad");
const QString chartLayersSave = QStringLiteral("Option/chartLayersSave");
const QString baseMap = QStringLiteral("Setting/baseMap");
} // namespace keys

struct OwnGroup
{
    SettingsGroup row;
    void (*save)(OwnSettings& values);
    // Runs after the record's groups are put back.
    void (*restore)(const OwnSettings& values, const SettingsRecord& record);
};

std::optional<double> storedNumber(const OwnSettings& values, const QString& key)
{
    bool ok = false;
    const double x = values.value(key).toDouble(&ok);
    return ok ? std::optional<double>(x) : std::nullopt;
}

// A box of the draw-settings window under its key, and back.
void saveBox(OwnSettings& values, const QString& key, QCheckBox* setting::*box)
{
    values[key] = QString::number(checkBoxValue(*(window<setting>().*box)));
}

void restoreBox(const OwnSettings& values, const QString& key, QCheckBox* setting::*box)
{
    if (const std::optional<std::int16_t> value = storedBoxValue(values, key))
        whenLoaded<setting>(
            [value = *value, box](setting& s) { setCheckBoxValue(*(s.*box), value); });
}

const OwnGroup OWN_GROUPS[] = {
    // The origin to the last digit, which the record keeps in whole degrees.
    // It comes back only where it rounds to the record's: a record that
    // another program changed since wins.
    {SettingsGroup::Origin,
     [](OwnSettings& values) {
         values[keys::originLat] = ownNumberText(chartState.originLat);
         values[keys::originLon] = ownNumberText(chartState.originLon);
     },
     [](const OwnSettings& values, const SettingsRecord& record) {
         const std::optional<double> lat = storedNumber(values, keys::originLat);
         const std::optional<double> lon = storedNumber(values, keys::originLon);
         if (lat && lon && exactOriginFitsRecord(*lat, *lon, record)) {
             chartState.originLat = *lat;
             chartState.originLon = *lon;
         }
     }},
    // The import's "Label fields" with the rest of the record format. A file
    // without the key leaves the field empty: every field, as before.
    {SettingsGroup::RecordFormat,
     [](OwnSettings& values) { values[keys::labelFields] = window<Filedialog>().labelFields(); },
     [](const OwnSettings& values, const SettingsRecord&) {
         if (values.contains(keys::labelFields))
             whenLoaded<Filedialog>([text = values.value(keys::labelFields)](Filedialog& f) {
                 f.setLabelFields(text);
             });
     }},
    {SettingsGroup::NavaidFormat,
     [](OwnSettings& values) {
         saveBox(values, keys::keepLabelsApart, &setting::ckapart);
         saveBox(values, keys::aeronauticalSymbols, &setting::cksymbols);
     },
     [](const OwnSettings& values, const SettingsRecord&) {
         restoreBox(values, keys::keepLabelsApart, &setting::ckapart);
         restoreBox(values, keys::aeronauticalSymbols, &setting::cksymbols);
     }},
    {SettingsGroup::EdgeValues,
     [](OwnSettings& values) { saveBox(values, keys::hemisphereLetters, &setting::ckhemisphere); },
     [](const OwnSettings& values, const SettingsRecord&) {
         restoreBox(values, keys::hemisphereLetters, &setting::ckhemisphere);
     }},
    {SettingsGroup::ScaleBar,
     [](OwnSettings& values) { saveBox(values, keys::roundScaleBar, &setting::ckroundscale); },
     [](const OwnSettings& values, const SettingsRecord&) {
         restoreBox(values, keys::roundScaleBar, &setting::ckroundscale);
     }},
    {SettingsGroup::LineInterval,
     [](OwnSettings& values) { saveBox(values, keys::fitGrid, &setting::ckfitgrid); },
     [](const OwnSettings& values, const SettingsRecord&) {
         restoreBox(values, keys::fitGrid, &setting::ckfitgrid);
     }},
};

// The values an earlier version kept in its block after the record, under
// the keys they have now.
OwnSettings fromOldBlock(const SettingsExtension& block)
{
    return {{keys::originLat, ownNumberText(block.originLat)},
            {keys::originLon, ownNumberText(block.originLon)},
            {keys::keepLabelsApart, QString::number(block.keepLabelsApart)}};
}

// Only a ticked box counts; grey does not.
bool isSet(std::int16_t flag)
{
    return flag == 1;
}

// The pick-list windows, airport, VOR and NDB, in the order of the lists'
// file.
std::array<PickListWindow*, 3> pickListWindows()
{
    return {&window<airportlist>(), &window<vorlist>(), &window<ndblist>()};
}

template <class W>
void restoreLists(KindLists lists)
{
    whenLoaded<W>([lists = std::move(lists)](W& w) mutable {
        w.appendToAll(std::move(lists.all));
        w.appendToPicked(std::move(lists.picked));
    });
}

template <class W>
void reportLists(const QString& report)
{
    whenLoaded<W>([report](W& w) { w.showImportReport(report); });
}

// Puts back the lists of the last run; a file missing or damaged puts back
// nothing and says so where the lists are.
bool restorePickLists()
{
    PickListsRead read = readPickListFile(listsFileName);
    if (!read.lists) {
        const QString report =
            QStringLiteral("The pick lists of the last run were not loaded: %1.").arg(read.problem);
        reportLists<airportlist>(report);
        reportLists<vorlist>(report);
        reportLists<ndblist>(report);
        return false;
    }
    restoreLists<airportlist>(std::move((*read.lists)[0]));
    restoreLists<vorlist>(std::move((*read.lists)[1]));
    restoreLists<ndblist>(std::move((*read.lists)[2]));
    return true;
}

PickLists pickListsOfWindows()
{
    PickLists lists;
    const auto windows = pickListWindows();
    for (std::size_t k = 0; k < windows.size(); ++k) {
        const PickListWindow& w = *windows[k];
        lists[k].all = {w.List1[0]->items(), w.List1[1]->items(), w.List1[2]->items()};
        lists[k].picked = {w.List2[0]->items(), w.List2[1]->items(), w.List2[2]->items()};
    }
    return lists;
}

SizeTwips clientSizeTwips(const QWidget& w)
{
    return {toRecordInt32(pixelsToTwips(w.width())), toRecordInt32(pixelsToTwips(w.height()))};
}

QSize clientSizePixels(const SizeTwips& size)
{
    return {twipsToPixels(size.width), twipsToPixels(size.height)};
}

// The Draw Box's size where the user gave it one, and the pick-list
// windows' sizes, as the window positions' row saves them.
void takeWindowSizes(ListSettings& lists)
{
    drawbox& box = window<drawbox>();
    lists.drawBox = box.userSized() ? std::optional(clientSizeTwips(box)) : std::nullopt;
    const auto windows = pickListWindows();
    for (std::size_t k = 0; k < windows.size(); ++k)
        lists.pickListWindows[k] = clientSizeTwips(*windows[k]);
}

template <class W>
void restoreSize(const std::optional<SizeTwips>& size)
{
    if (size)
        whenLoaded<W>([pixels = clientSizePixels(*size)](W& w) { w.resize(pixels); });
}

void restoreWindowSizes(const ListSettings& lists)
{
    if (lists.drawBox)
        whenLoaded<drawbox>(
            [pixels = clientSizePixels(*lists.drawBox)](drawbox& w) { w.takeUserSize(pixels); });
    restoreSize<airportlist>(lists.pickListWindows[0]);
    restoreSize<vorlist>(lists.pickListWindows[1]);
    restoreSize<ndblist>(lists.pickListWindows[2]);
}

// Whether the save would change what is stored for `group`: its bytes in
// the record, or the values of our own that follow its row.
bool groupDiffers(SettingsGroup group, const SettingsRecord& stored, const SettingsRecord& current,
                  const OwnSettings& storedOwn, const OwnSettings& currentOwn)
{
    const auto [from, to] = GROUP_BYTES[std::size_t(group)];
    if (packSettingsRecord(stored).mid(from, to - from)
        != packSettingsRecord(current).mid(from, to - from))
        return true;
    for (const OwnGroup& own : OWN_GROUPS) {
        if (own.row != group)
            continue;
        // The keys the row writes.
        OwnSettings written;
        own.save(written);
        for (auto it = written.cbegin(); it != written.cend(); ++it)
            if (storedOwn.value(it.key()) != currentOwn.value(it.key()))
                return true;
    }
    return false;
}

// The name of a row in the question at Close: its caption without the
// window it belongs to ("  Draw : Range" gives "Range").
QString rowName(const QCheckBox& saveBox)
{
    const QString caption = saveBox.text().trimmed();
    const qsizetype colon = caption.indexOf(QLatin1String(" : "));
    return colon < 0 ? caption : caption.mid(colon + 3);
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The "Chart layers" row: its boxes come back always, from kartovo.ini
// (the record has no room for them), and its values where its "Load" box
// was ticked at the last exit; tells whether they did.
bool restoreChartLayers(const OwnSettings& values)
{
    const std::optional<std::int16_t> load = storedBoxValue(values, keys::chartLayersLoad);
    const std::optional<std::int16_t> save = storedBoxValue(values, keys::chartLayersSave);
    whenLoaded<optionbox>([load, save](optionbox& box) {
        if (load)
            setCheckBoxValue(*box.Cllayers, *load);
        if (save)
            setCheckBoxValue(*box.Cslayers, *save);
    });
    if (!load || !isSet(*load))
        return false;
    if (const std::optional<std::int16_t> baseMap = storedBoxValue(values, keys::baseMap))
        whenLoaded<setting>(
            [value = *baseMap](setting& s) { setCheckBoxValue(*s.ckbasemap, value); });
    restoreLayerSettings(values);
    return true;
}

// Whether saving a row kept in kartovo.ini alone would write over a value
// stored for it: a key stored that the save gives another value than the
// save that keeps the row's stored values (and writes its boxes alone) does.
// A key never stored loses nothing.
bool overwritesStored(const OwnSettings& stored, void (*saveRow)(OwnSettings&, bool keepStored))
{
    OwnSettings saved = stored;
    OwnSettings kept = stored;
    saveRow(saved, false);
    saveRow(kept, true);
    for (auto it = kept.cbegin(); it != kept.cend(); ++it)
        if (saved.value(it.key()) != it.value())
            return true;
    return false;
}

// With `keepStored` the row's boxes are saved and its values stored are left
// as they are.
void saveChartLayers(OwnSettings& values, bool keepStored = false)
{
    const optionbox& box = window<optionbox>();
    values[keys::chartLayersLoad] = QString::number(checkBoxValue(*box.Cllayers));
    values[keys::chartLayersSave] = QString::number(checkBoxValue(*box.Cslayers));
    if (isSet(checkBoxValue(*box.Cslayers)) && !keepStored) {
        values[keys::baseMap] = QString::number(checkBoxValue(*window<setting>().ckbasemap));
        saveLayerSettings(values);
    }
}

} // namespace

void loadSettings()
{
    SettingsRecord& record = theRecord();
    record = SettingsRecord{};
    OwnSettings& own = theOwnSettings();
    own.clear();
    ownSettingsUnread() = false;
    loadedGroups().fill(false);
    // The route has no flags in the record: its row's boxes are kept in
    // kartovo.ini with it.
    const bool routeLoaded = restoreRouteSettings(
        QFileInfo::exists(ownFileName) ? readOwnSettingsFile(ownFileName).values : OwnSettings{});
    LoadedAtStart& loaded = loadedAtStart();
    loaded = LoadedAtStart{};
    loaded.route = routeLoaded;
    // The pick lists' row has its first-run boxes until the file says
    // otherwise.
    whenLoaded<optionbox>([](optionbox& box) {
        const ListSettings& lists = loadedAtStart().lists;
        setCheckBoxValue(*box.Cllist, lists.loadFlag);
        setCheckBoxValue(*box.Cslist, lists.saveFlag);
    });

    const SettingsFileRead read = readSettingsFile(fileName);
    if (!read.error.isEmpty()) {
        dialogs().message(nullptr, read.error, QStringLiteral("Kartovo"));
        return;
    }
    if (!read.record)
        return;
    loaded.settingsFile = true;
    record = *read.record;

    // Our own values: kartovo.ini's; a file written by an earlier version
    // still holds them in its old block, which the save then drops. Where no
    // row they follow is to be put back, kartovo.ini is left for the save,
    // which keeps what it holds; it is read all the same where it exists,
    // for the "Chart layers" row's boxes, which only it keeps.
    const bool ownLoaded = QFileInfo::exists(ownFileName)
                           || std::any_of(std::begin(OWN_GROUPS), std::end(OWN_GROUPS),
                                          [&record](const OwnGroup& group) {
                                              return isSet(record.loadFlags[int(group.row)]);
                                          });
    OwnSettingsRead ownRead = ownLoaded ? readOwnSettingsFile(ownFileName) : OwnSettingsRead{};
    if (!ownRead.error.isEmpty()) {
        ownSettingsUnread() = true;
        dialogs().message(nullptr, ownRead.error, QStringLiteral("Kartovo"));
    }
    if (ownRead.error.isEmpty() && QFileInfo::exists(ownFileName))
        own = std::move(ownRead.values);
    else if (read.extension)
        own = fromOldBlock(*read.extension);
    loaded.lists = readListSettings(own);
    if (loaded.lists.flagsStored && isSet(loaded.lists.loadFlag))
        loaded.pickLists = restorePickLists();

    // The boxes always come back; a value outside 0..2 leaves its box as it is.
    whenLoaded<optionbox>([record](optionbox& box) {
        const OptionBoxes boxes = optionBoxes(box);
        for (int i = 0; i < SETTINGS_GROUP_COUNT; ++i)
            setCheckBoxValue(*boxes.load[i], record.loadFlags[i]);
        setCheckBoxValue(*boxes.loadWindows, record.loadWindowsFlag);
        for (int i = 0; i < SETTINGS_GROUP_COUNT; ++i)
            setCheckBoxValue(*boxes.save[i], record.saveFlags[i]);
        setCheckBoxValue(*boxes.saveWindows, record.saveWindowsFlag);
    });

    // The groups follow the flags as stored, that is the boxes as the user
    // left them at the end of the previous run.
    for (int group = 0; group < SETTINGS_GROUP_COUNT; ++group)
        if (isSet(record.loadFlags[group])) {
            restoreGroup(SettingsGroup(group), record);
            loadedGroups()[group] = true;
        }
    for (const OwnGroup& group : OWN_GROUPS)
        if (isSet(record.loadFlags[int(group.row)]))
            group.restore(own, record);
    loaded.chartLayers = restoreChartLayers(own);

    // Positions are taken as stored. A window whose title bar they put off
    // every screen is brought onto one when it is shown, or here when it is
    // on view already.
    if (isSet(record.loadWindowsFlag)) {
        const auto& at = record.windows;
        restorePosition<navimap>(at[0]);
        restorePosition<axisinput>(at[1]);
        restorePosition<Filedialog>(at[2]);
        restorePosition<setting>(at[3]);
        restorePosition<drawbox>(at[4]);
        restorePosition<optionbox>(at[5]);
        restorePosition<airportlist>(at[6]);
        restorePosition<vorlist>(at[7]);
        restorePosition<ndblist>(at[8]);
        restoreWindowSizes(loaded.lists);
        loaded.windowPositions = true;
    }
}

bool settingsGroupLoaded(SettingsGroup group)
{
    return loadedGroups()[std::size_t(group)];
}

bool saveSettings()
{
    SettingsRecord& record = theRecord();
    OwnSettings& own = theOwnSettings();
    const LoadedAtStart& loaded = loadedAtStart();
    // The range saved has the width of the page, measured now if it was not.
    pageMetrics();

    optionbox& box = window<optionbox>();
    const OptionBoxes boxes = optionBoxes(box);
    for (int i = 0; i < SETTINGS_GROUP_COUNT; ++i) {
        record.loadFlags[i] = checkBoxValue(*boxes.load[i]);
        record.saveFlags[i] = checkBoxValue(*boxes.save[i]);
    }
    record.loadWindowsFlag = checkBoxValue(*boxes.loadWindows);
    record.saveWindowsFlag = checkBoxValue(*boxes.saveWindows);
    ListSettings lists = loaded.lists;
    lists.loadFlag = checkBoxValue(*box.Cllist);
    lists.saveFlag = checkBoxValue(*box.Cslist);

    // What the save would store, to see what it would write over.
    SettingsRecord current = record;
    OwnSettings currentOwn = own;
    for (int group = 0; group < SETTINGS_GROUP_COUNT; ++group)
        if (isSet(record.saveFlags[group]))
            refreshGroup(SettingsGroup(group), current);
    for (const OwnGroup& group : OWN_GROUPS)
        if (isSet(record.saveFlags[int(group.row)]))
            group.save(currentOwn);
    ListSettings currentSizes = lists;
    if (isSet(record.saveWindowsFlag)) {
        const auto windows = positionedWindows();
        for (int w = 0; w < SETTINGS_WINDOW_COUNT; ++w)
            current.windows[w] = {toRecordInt32(windowTopTwips(*windows[w])),
                                  toRecordInt32(windowLeftTwips(*windows[w]))};
        takeWindowSizes(currentSizes);
    }
    std::optional<QByteArray> currentLists;
    if (isSet(lists.saveFlag))
        currentLists = packPickLists(pickListsOfWindows());

    // A row whose "Load" box was ticked only in this run, so that nothing
    // of it was put back at start, would have its stored values written
    // over by values the user may never have meant to keep: the program
    // asks first. A first run has nothing stored.
    std::array<bool, SETTINGS_GROUP_COUNT> keepGroup{};
    bool keepWindows = false;
    bool keepLists = false;
    bool keepLayers = false;
    bool keepRoute = false;
    if (loaded.settingsFile) {
        QStringList overwritten;
        const auto newlyLoaded = [](bool loadedAtStart, std::int16_t load, std::int16_t save) {
            return !loadedAtStart && isSet(load) && isSet(save);
        };
        for (int group = 0; group < SETTINGS_GROUP_COUNT; ++group)
            if (newlyLoaded(loadedGroups()[group], record.loadFlags[group], record.saveFlags[group])
                && groupDiffers(SettingsGroup(group), record, current, own, currentOwn)) {
                keepGroup[group] = true;
                overwritten << rowName(*boxes.save[group]);
            }
        if (newlyLoaded(loaded.windowPositions, record.loadWindowsFlag, record.saveWindowsFlag)
            && (current.windows != record.windows || currentSizes.drawBox != loaded.lists.drawBox
                || currentSizes.pickListWindows != loaded.lists.pickListWindows)) {
            keepWindows = true;
            overwritten << rowName(*boxes.saveWindows);
        }
        // The rows kept in kartovo.ini alone, as the save would write them.
        if (newlyLoaded(loaded.chartLayers, checkBoxValue(*box.Cllayers),
                        checkBoxValue(*box.Cslayers))
            && overwritesStored(own, saveChartLayers)) {
            keepLayers = true;
            overwritten << rowName(*box.Cslayers);
        }
        if (newlyLoaded(loaded.pickLists, lists.loadFlag, lists.saveFlag)
            && QFileInfo::exists(listsFileName) && currentLists != fileBytes(listsFileName)) {
            keepLists = true;
            overwritten << rowName(*box.Cslist);
        }
        if (newlyLoaded(loaded.route, checkBoxValue(*box.Clroute), checkBoxValue(*box.Csroute))
            && overwritesStored(own, saveRouteSettings)) {
            keepRoute = true;
            overwritten << rowName(*box.Csroute);
        }
        if (!overwritten.isEmpty()) {
            const SaveAnswer answer = dialogs().saveQuestion(
                &window<navimap>(),
                QStringLiteral("Save the current settings over those stored in %1? (%2)")
                    .arg(fileName, overwritten.join(QLatin1String(", "))),
                MESSAGE_TITLE);
            if (answer == SaveAnswer::Cancel)
                return false;
            if (answer == SaveAnswer::Save) {
                keepGroup.fill(false);
                keepWindows = false;
                keepLists = false;
                keepLayers = false;
                keepRoute = false;
            }
        }
    }

    for (int group = 0; group < SETTINGS_GROUP_COUNT; ++group)
        if (isSet(record.saveFlags[group]) && !keepGroup[group])
            refreshGroup(SettingsGroup(group), record);
    for (const OwnGroup& group : OWN_GROUPS)
        if (isSet(record.saveFlags[int(group.row)]) && !keepGroup[int(group.row)])
            group.save(own);
    saveChartLayers(own, keepLayers);
    saveRouteSettings(own, keepRoute);
    if (isSet(record.saveWindowsFlag) && !keepWindows) {
        record.windows = current.windows;
        lists.drawBox = currentSizes.drawBox;
        lists.pickListWindows = currentSizes.pickListWindows;
    }
    writeListSettings(own, lists);

    // Our own values first: an old block in kartovo.cfg is dropped only once
    // they are safe in kartovo.ini. A kartovo.ini that could not be read at
    // start is left as it is.
    QString ownError;
    if (ownSettingsUnread())
        ownError = QStringLiteral("The settings file %1 was left as it was: it could not be read "
                                  "at start.")
                       .arg(QDir::toNativeSeparators(QFileInfo(ownFileName).absoluteFilePath()));
    else
        ownError = writeOwnSettingsFile(ownFileName, own);
    const QString error =
        writeSettingsFile(fileName, record, ownError.isEmpty() ? OldBlock::Drop : OldBlock::Keep);
    QString listsError;
    if (currentLists && !keepLists)
        listsError = writePickListFile(listsFileName, pickListsOfWindows());
    for (const QString& failure : {ownError, error, listsError})
        if (!failure.isEmpty())
            dialogs().message(nullptr, failure, MESSAGE_TITLE);
    return true;
}

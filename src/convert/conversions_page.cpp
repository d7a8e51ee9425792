/*
 * Runs four converters, each made of two radio buttons, an entry and a result box. A key press is
 * filtered before the entry takes it; the release then reads the whole entry, converts it by the
 * checked radio button and shows the result in the box and in the large label. The last result of
 * each conversion is kept, and choosing another radio button clears it. The tables depend on one
 * order: pair p owns conversions and radio buttons 2p and 2p + 1.
 */
#include "convert/conversions_page.h"

#include "base/colours.h"
#include "base/guard.h"
#include "context/app_context.h"
#include "convert/number_reading.h"
#include "convert/result_format.h"
#include "platform/platform.h"
#include "widgets/fonts.h"
#include "widgets/panel.h"
#include "widgets/radio_tab_stop.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

namespace {

constexpr int entryLength = 14;
constexpr int againHeight = 40;

// Unscoped, so the values index the tables directly. Their order must match the rows of
// converterLayouts and the pairs in Conversion.
enum Pair { KilosPair, CentsPair, MetersPair, FahrPair };

// In names and captions the pair's first conversion comes first, matching the order of the radio
// buttons.
struct ConverterLayout {
    std::array<const char *, 2> names;
    std::array<const char *, 2> captions;
    const char *entry;
    const char *result;
    QPoint corner;                     // of the first radio button; the others follow it
    std::array<const char *, 2> units; // the first conversion's from and to, the second's the other way
};

// Row p serves conversions 2p and 2p + 1: row 2, for instance, belongs to MtoF (4) and FtoM (5).
constexpr std::array<ConverterLayout, conversionPairCount> converterLayouts{{
    {{"KtoP", "PtoK"},
     {"KiloGrammesToPounds", "PoundsToKilogrammes"},
     "Kilos",
     "pounds",
     QPoint(16, 24),
     {"Kilogrammes", "Pounds"}},
    {{"ctom", "Itoc"},
     {"CentimetresToInches", "InchesToCentimetres"},
     "Cents",
     "display1",
     QPoint(296, 24),
     {"Centimetres", "Inches"}},
    {{"MtoF", "FtoM"}, {"MetresToFeet", "FeetToMetres"}, "Meters", "display2", QPoint(16, 168), {"Metres", "Feet"}},
    {{"FtoC", "CtoF"},
     {"FahrenheitToCentigrade", "CentigradeToFahrenheit"},
     "Fahr",
     "display3",
     QPoint(296, 168),
     {"Fahrenheit", "Centigrade"}},
}};
// An array given too few rows fills the rest with null pointers, so a missing last row is caught
// here at compile time.
static_assert(converterLayouts.back().entry != nullptr, "a layout for each pair");

// The caller names the roles because widgets differ: line edits draw with Base and Text, labels
// with Window and WindowText. The rest of the palette is kept.
void setColours(QWidget *widget, QPalette::ColorRole backgroundRole, const QColor &background,
                QPalette::ColorRole textRole, const QColor &text)
{
    QPalette p = widget->palette();
    p.setColor(backgroundRole, background);
    p.setColor(textRole, text);
    widget->setPalette(p);
}

// The character a key press would put into an entry; keys that insert nothing (arrows, Delete, Tab,
// lone modifiers) give none and never reach the filter.
QChar typedCharacter(const QKeyEvent &key)
{
    if (key.text().isEmpty()) return {};
    // These keys can carry a character as their text although they insert nothing. Without this
    // test the filter would discard them, and Tab could not leave an entry.
    if (key.key() == Qt::Key_Delete || key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) return {};
    return key.text().front();
}

Conversion second(Conversion first)
{
    // Valid only for the first conversion of a pair: MtoF (4) gives FtoM (5), but FtoM would give
    // the next pair's FtoC.
    return Conversion(int(first) + 1);
}

} // namespace

ConversionsPage::ConversionsPage(AppContext &ctx, QWidget *parent) : QWidget(parent), ctx_(ctx)
{
    // The handlers are connected after the layout, so checking the first radio button while
    // building does not run its click, which would clear the pair and take the focus.
    buildLayout();
    connectHandlers();
}

QRadioButton *ConversionsPage::addRadio(const char *name, const char *caption, const QRect &geometry, bool blue)
{
    // All eight radio buttons share this parent and so exclude one another: one conversion is
    // chosen on the whole page, not one in each pair.
    auto *button = new QRadioButton(QString::fromLatin1(caption), conv_);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setFont(layoutFont(QStringLiteral("Arial Black"), 16));
    // Both roles given here are text roles, so the caption is blue whichever of them the style
    // draws with.
    if (blue) setColours(button, QPalette::ButtonText, Qt::blue, QPalette::WindowText, Qt::blue);
    return button;
}

QLineEdit *ConversionsPage::addBox(const char *name, const QRect &geometry)
{
    auto *box = new QLineEdit(conv_);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(geometry);
    box->setFont(layoutFont(QStringLiteral("Arial Black"), 16));
    return box;
}

void ConversionsPage::buildLayout()
{
    // Built first, because the radio buttons, boxes and label created below all become its
    // children.
    conv_ = new Panel(QStringLiteral("conv"), this, Colours::Silver, Panel::Bevel::None);
    conv_->setFont(layoutFont(QStringLiteral("Times New Roman"), 16));
    for (int pair = KilosPair; pair <= FahrPair; ++pair)
        addConverter(pair);
    radio(Conversion::KtoP)->setChecked(true);
    keepTabStopOnChecked(conv_);

    again_ = new QLabel(conv_);
    again_->setObjectName(QStringLiteral("again"));
    again_->setFont(layoutFont(QStringLiteral("Arial Black"), 28));
    setColours(again_, QPalette::Window, Colours::Silver, QPalette::WindowText, Qt::black);
    again_->move(152, 376);
    setAgain(QString());
    // Comes last, since it needs the widgets of all four pairs.
    chainTabOrder();
}

void ConversionsPage::addConverter(int pair)
{
    const ConverterLayout &layout = converterLayouts[pair];
    const QPoint at = layout.corner;
    // The slot equals the value of the conversion, which is how connectHandlers() matches buttons
    // to click handlers.
    radios_[2 * pair] = addRadio(layout.names[0], layout.captions[0], QRect(at, QSize(241, 17)), false);
    radios_[2 * pair + 1] =
        addRadio(layout.names[1], layout.captions[1], QRect(at + QPoint(0, 24), QSize(241, 17)), true);

    auto *entry = addBox(layout.entry, QRect(at + QPoint(24, 48), QSize(193, 31)));
    entry->setMaxLength(entryLength);
    // Text reaches an entry only through the character filter or by pasting: no input method
    // composes past the filter and nothing is dropped in.
    entry->setAttribute(Qt::WA_InputMethodEnabled, false);
    entry->setAcceptDrops(false);
    if (pair == KilosPair) setColours(entry, QPalette::Base, Qt::white, QPalette::Text, Qt::black);

    auto *result = addBox(layout.result, QRect(at + QPoint(24, 88), QSize(193, 31)));
    setColours(result, QPalette::Base, Qt::black, QPalette::Text, Qt::white);
    // display1 takes typing, though its pair's next result overwrites it.
    result->setReadOnly(pair != CentsPair);
    converters_[pair] = {entry, result, allConversions[2 * pair]};
    // Needs the radio buttons and the converter stored above. No button is checked yet during
    // building, so the pair is named in its first direction.
    nameByUnits(converters_[pair]);
}

// A reader hears the unit an entry takes and the unit its result box gives, as the pair's choice stands.
void ConversionsPage::nameByUnits(const Converter &converter)
{
    // Halving the conversion's value gives back the pair: FtoC is 6, so row 3.
    const auto &units = converterLayouts[std::size_t(converter.first) / 2].units;
    // Only the second button is asked; anything else counts as the first direction. With PtoK
    // checked the entry is named Pounds and the result Kilogrammes.
    const bool reversed = radio(second(converter.first))->isChecked();
    converter.entry->setAccessibleName(QString::fromLatin1(units[reversed ? 1 : 0]));
    converter.result->setAccessibleName(QString::fromLatin1(units[reversed ? 0 : 1]));
}

void ConversionsPage::chainTabOrder()
{
    const Converter &kilos = converters_[KilosPair], &cents = converters_[CentsPair], &meters = converters_[MetersPair],
                    &fahr = converters_[FahrPair];
    // The four radio buttons of the upper pairs come between the first converter's boxes and the
    // second's; those of the lower pairs come at the end.
    QWidget *const order[]{kilos.entry, kilos.result, radios_[0],   radios_[1],    radios_[2], radios_[3],
                           cents.entry, cents.result, meters.entry, meters.result, fahr.entry, fahr.result,
                           radios_[4],  radios_[5],   radios_[6],   radios_[7]};
    // Each call places a widget directly after the one before it, so the chain has to be built
    // from front to back.
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void ConversionsPage::connectHandlers()
{
    // The third entry uses the first one's key press handler. The press handlers all apply the
    // same filter, so only the release handler has to belong to the pair.
    entryEvents_ = {
        EntryEvents{converters_[KilosPair].entry, &ConversionsPage::KilosKeyPress, &ConversionsPage::KilosKeyUp},
        EntryEvents{converters_[CentsPair].entry, &ConversionsPage::CentsKeyPress, &ConversionsPage::CentsKeyUp},
        EntryEvents{converters_[MetersPair].entry, &ConversionsPage::KilosKeyPress, &ConversionsPage::MetersKeyUp},
        EntryEvents{converters_[FahrPair].entry, &ConversionsPage::FahrKeyPress, &ConversionsPage::FahrKeyUp}};
    for (const EntryEvents &events : entryEvents_)
        events.entry->installEventFilter(this);

    // Position i must handle conversion i. The assertion below checks the number of handlers, not
    // their order.
    static constexpr std::array clicks{&ConversionsPage::KtoPClick, &ConversionsPage::PtoKClick,
                                       &ConversionsPage::ctomClick, &ConversionsPage::ItocClick,
                                       &ConversionsPage::MtoFClick, &ConversionsPage::FtoMClick,
                                       &ConversionsPage::FtoCClick, &ConversionsPage::CtoFClick};
    static_assert(clicks.size() == conversionCount, "a handler for each conversion");
    // A radio button raises its click only when it becomes selected.
    for (std::size_t i = 0; i < clicks.size(); ++i)
        connectGuarded(ctx_.platform, radios_[i], &QRadioButton::toggled, this,
                       [this, click = clicks[i]](bool selected) {
                           // A change of choice raises this signal twice: going from KtoP to FtoC,
                           // the false from KtoP is ignored and the true from FtoC resets the
                           // temperature pair. Clicking the button already chosen raises nothing,
                           // so the entry keeps its text.
                           if (selected) (this->*click)();
                       });
}

bool ConversionsPage::eventFilter(QObject *watched, QEvent *event)
{
    // Finds the handlers by the widget the event was meant for; objects that are not entries go to
    // the base class.
    const auto events = std::find_if(entryEvents_.begin(), entryEvents_.end(),
                                     [watched](const EntryEvents &e) { return e.entry == watched; });
    if (events == entryEvents_.end()) return QWidget::eventFilter(watched, event);

    if (event->type() == QEvent::KeyPress) {
        QChar typed = typedCharacter(*static_cast<QKeyEvent *>(event));
        // Keys that type nothing go on to the entry untouched and without a beep.
        if (typed.isNull()) return false;
        // The handler receives the character by reference and discards it by making it null, which
        // the return value then reports to Qt.
        guard(ctx_.platform, [&] { (this->*events->keyPress)(typed); });
        return typed.isNull(); // a discarded character never reaches the entry
    }
    // Holding a key down repeats its press, but it is released once.
    if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
        guard(ctx_.platform, [&] { (this->*events->keyUp)(); });
    // Releases always go on to the entry. The character was inserted at the press, so the
    // conversion at the release already sees it in the text.
    return false;
}

void ConversionsPage::resizeEvent(QResizeEvent *)
{
    conv_->setGeometry(rect());
}

void ConversionsPage::focusOnArrival()
{
    // With another conversion chosen, or another page on show, the focus stays where it is.
    if (ctx_.activePage.index() == ActivePage::Conversions && radio(Conversion::KtoP)->isChecked())
        converters_[KilosPair].entry->setFocus();
}

void ConversionsPage::KilosKeyPress(QChar &key)
{
    filterCharacter(key);
}
void ConversionsPage::CentsKeyPress(QChar &key)
{
    filterCharacter(key);
}
void ConversionsPage::FahrKeyPress(QChar &key)
{
    filterCharacter(key);
}

void ConversionsPage::KilosKeyUp()
{
    convertWith(converters_[KilosPair]);
}
void ConversionsPage::CentsKeyUp()
{
    convertWith(converters_[CentsPair]);
}
void ConversionsPage::MetersKeyUp()
{
    convertWith(converters_[MetersPair]);
}
void ConversionsPage::FahrKeyUp()
{
    convertWith(converters_[FahrPair]);
}

// Both buttons of a pair reset it in the same way. The direction is not passed along:
// nameByUnits() and convertWith() read it from the buttons, whose state has already changed when
// this runs.
void ConversionsPage::KtoPClick()
{
    resetPair(converters_[KilosPair]);
}
void ConversionsPage::PtoKClick()
{
    resetPair(converters_[KilosPair]);
}
void ConversionsPage::ctomClick()
{
    resetPair(converters_[CentsPair]);
}
void ConversionsPage::ItocClick()
{
    resetPair(converters_[CentsPair]);
}
void ConversionsPage::MtoFClick()
{
    resetPair(converters_[MetersPair]);
}
void ConversionsPage::FtoMClick()
{
    resetPair(converters_[MetersPair]);
}
void ConversionsPage::FtoCClick()
{
    resetPair(converters_[FahrPair]);
}
void ConversionsPage::CtoFClick()
{
    resetPair(converters_[FahrPair]);
}

void ConversionsPage::filterCharacter(QChar &key)
{
    // Characters are judged one at a time, so a second point as in "1.2.3" passes here; the text
    // as a whole is read only at the conversion.
    if (key == QLatin1Char('\b') || key == QLatin1Char('.') || (key >= QLatin1Char('0') && key <= QLatin1Char('9')))
        return;
    // Made null before the beep, so the character is discarded even if the beep raises an error.
    key = QChar();
    ctx_.platform.beep();
}

void ConversionsPage::convertWith(const Converter &converter)
{
    // At most one of the two is checked. When the choice lies in another pair neither is, and
    // typing here shows no result.
    for (const Conversion conversion : {converter.first, second(converter.first)})
        if (radio(conversion)->isChecked()) showResult(converter, conversion);
}

void ConversionsPage::showResult(const Converter &converter, Conversion conversion)
{
    const RegionalSettings &region = ctx_.region();
    // An error in reading or converting the text leaves this function before anything is stored or
    // shown, so the previous result stays in place.
    const QString text = converter.entry->text();
    // An emptied entry leaves the last result standing.
    if (!text.isEmpty()) stored(conversion) = convert(conversion, readNumber(text, region.decimalSeparator));
    // Formats the stored double, not the entry's text: 10 under KtoP is stored as about 22.05.
    // With an empty entry after a reset, the stored value is 0.
    converter.result->setText(formatResult(stored(conversion), region.decimalSeparator, region.thousandSeparator));
    setAgain(converter.result->text());
    // Must follow setAgain(), which gives the label its new width. On a panel 600 wide, a label
    // 101 wide moves to 300 - 50 = 250; its height on the page is kept.
    again_->move(conv_->width() / 2 - again_->width() / 2, again_->y());
}

void ConversionsPage::resetPair(const Converter &converter)
{
    nameByUnits(converter);
    converter.entry->clear();
    converter.result->clear();
    // Both stored results are cleared along with the boxes. Otherwise the next key released in the
    // empty entry would bring back a result from before the change.
    stored(converter.first) = 0;
    stored(second(converter.first)) = 0;
    setAgain(QString());
    converter.entry->setFocus();
    // An arrow key selects the next radio button first and focuses it afterwards; the entry wins.
    QMetaObject::invokeMethod(converter.entry, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
}

// The label takes the width of its text, keeping its left edge; an empty one keeps a blank's width.
void ConversionsPage::setAgain(const QString &text)
{
    again_->setText(text);
    // The height is fixed, so only the width follows the text; showResult() centres the label
    // afterwards.
    again_->resize(again_->fontMetrics().horizontalAdvance(text.isEmpty() ? QStringLiteral(" ") : text), againHeight);
}

#pragma once
// The Conversions page: four converters on the panel `conv`, each an entry, a result box and a
// pair of radio buttons choosing the direction. All eight buttons form one group, so only the entry
// of the selected conversion's pair produces results; the label `again` repeats the latest one.

#include "convert/conversion.h"

#include <QWidget>

#include <array>

class AppContext;
class Panel;
class QLabel;
class QLineEdit;
class QRadioButton;

class ConversionsPage : public QWidget {
    Q_OBJECT
public:
    ConversionsPage(AppContext &ctx, QWidget *parent);

    // The last step of the notebook's click: on this page with KtoP selected, Kilos takes the focus.
    void focusOnArrival();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // One entry with its result box, converting with the pair (first, first + 1).
    struct Converter {
        QLineEdit *entry;
        QLineEdit *result;
        Conversion first;
    };
    using KeyPressHandler = void (ConversionsPage::*)(QChar &key);
    using Handler = void (ConversionsPage::*)();
    struct EntryEvents {
        QLineEdit *entry;
        KeyPressHandler keyPress;
        Handler keyUp;
    };

    void buildLayout();
    void addConverter(int pair);
    void chainTabOrder();
    void connectHandlers();
    QRadioButton *addRadio(const char *name, const char *caption, const QRect &geometry, bool blue);
    QLineEdit *addBox(const char *name, const QRect &geometry);

    void KilosKeyPress(QChar &key);
    void CentsKeyPress(QChar &key);
    void FahrKeyPress(QChar &key);
    void KilosKeyUp();
    void CentsKeyUp();
    void MetersKeyUp();
    void FahrKeyUp();
    void KtoPClick();
    void PtoKClick();
    void ctomClick();
    void ItocClick();
    void MtoFClick();
    void FtoMClick();
    void FtoCClick();
    void CtoFClick();

    void filterCharacter(QChar &key);
    void convertWith(const Converter &converter);
    void showResult(const Converter &converter, Conversion conversion);
    void resetPair(const Converter &converter);
    void nameByUnits(const Converter &converter);
    void setAgain(const QString &text);
    QRadioButton *radio(Conversion conversion) const { return radios_[std::size_t(conversion)]; }
    double &stored(Conversion conversion) { return results_[std::size_t(conversion)]; }

    AppContext &ctx_;
    Panel *conv_ = nullptr;
    std::array<QRadioButton *, conversionCount> radios_{};
    QLabel *again_ = nullptr;
    std::array<Converter, conversionPairCount> converters_{};
    std::array<EntryEvents, conversionPairCount> entryEvents_{};
    std::array<double, conversionCount> results_{};
};

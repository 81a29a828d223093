/*
 * Builds the form for one new measurement and turns its fields into a WynikPomiaru. The row chosen
 * in cbRodzaj selects the page of Strony and later the kind code, so the kind list, the pages and
 * kRodzaje must share one order. PodajPomiarPacjenta runs the dialog; OK executes Wynik, which
 * gathers the fields through Pomiar and hands them to DaneNowegoPomiaru for checking. After an
 * accepted dialog Wynik runs once more to build the returned value.
 */
#include "dlgPomiarPacjenta.h"

#include "QelActions.h"
#include "QelControls.h"
#include "QelErrors.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QLocale>
#include <QStackedWidget>
#include <QTime>
#include <QTimeEdit>

#include <cstdio>

namespace qel {

namespace {

// Indexed by the current row of cbRodzaj: row 3 gives TMP. A new kind needs an entry here, one in
// SetLocalDictionary, a page at the same position and a larger bound in Pomiar.
constexpr const char* kRodzaje[] = {"OBS", "PCK", "CKR", "TMP", "MSA", "TYT"};

// Entry for whole numbers from 0 to 999999. The edit owns its validator. The field can still be
// left empty, so readers must expect an empty string.
QLineEdit* Cyfry(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setValidator(new QIntValidator(0, 999999, e));
    return e;
}

// No validator: decimals can be typed, and so can any other text, which reaches DaneNowegoPomiaru
// as it stands.
QLineEdit* Liczba(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

// Appends a page and points pola at its layout, so rows added afterwards land on that page until
// the next call. The order of the calls fixes the page indexes.
QWidget* Strona(QStackedWidget* strony, QFormLayout*& pola)
{
    auto* w = new QWidget(strony);
    pola = new QFormLayout(w);
    strony->addWidget(w);
    return w;
}

std::string T(const QLineEdit* e) { return e->text().toStdString(); }

} // namespace

TdlgPomiarPacjenta::TdlgPomiarPacjenta(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("dlgPomiarPacjenta");
    setWindowTitle(QStringLiteral("Nowy pomiar"));
    btnOK->setText(QStringLiteral("Zapisz"));

    auto* gora = new QFormLayout;
    edData = new TQelDate(DataArea());
    edData->setObjectName("edData");
    gora->addRow(QStringLiteral("Data"), edData);
    edCzas = new QTimeEdit(DataArea());
    edCzas->setObjectName("edCzas");
    edCzas->setDisplayFormat(QStringLiteral("HH:mm"));
    gora->addRow(QStringLiteral("Czas"), edCzas);
    cbRodzaj = new TQelComboBox(DataArea());
    cbRodzaj->setObjectName("cbRodzaj");
    cbRodzaj->SetLocalDictionary({"OBS=Obserwacje", "PCK=Ciśnienie krwi", "CKR=Cukier we krwi", "TMP=Temperatura",
                                  "MSA=Masa ciała, wzrost, obw.pasa", "TYT=Palenie tytoniu"});
    gora->addRow(QStringLiteral("Rodzaj"), cbRodzaj);
    DataLayout()->addLayout(gora);

    // One page per kind, in the order of the kinds; no tabs.
    Strony = new QStackedWidget(DataArea());
    Strony->setObjectName("pcRodzaje");
    QFormLayout* f = nullptr;
    Strona(Strony, f);
    mmObserwacja = new TQelMemo(Strony);
    mmObserwacja->setObjectName("mmObserwacja");
    f->addRow(QStringLiteral("Obserwacje"), mmObserwacja);
    Strona(Strony, f);
    edSkurczowe = Cyfry(Strony, "edSkurczowe");
    edRozkurczowe = Cyfry(Strony, "edRozkurczowe");
    edPuls = Cyfry(Strony, "edPuls");
    chArytmia = new QCheckBox(QStringLiteral("Arytmia"), Strony);
    chArytmia->setObjectName("chArytmia");
    f->addRow(QStringLiteral("Skurczowe"), edSkurczowe);
    f->addRow(QStringLiteral("Rozkurczowe"), edRozkurczowe);
    f->addRow(QStringLiteral("Puls"), edPuls);
    f->addRow(QString(), chArytmia);
    Strona(Strony, f);
    edCukier = Cyfry(Strony, "edCukier");
    f->addRow(QStringLiteral("Cukier we krwi"), edCukier);
    Strona(Strony, f);
    edTemperatura = Liczba(Strony, "edTemperatura");
    f->addRow(QStringLiteral("Temperatura"), edTemperatura);
    Strona(Strony, f);
    edMasa = Liczba(Strony, "edMasa");
    edWzrost = Cyfry(Strony, "edWzrost");
    edObwodPasa = Cyfry(Strony, "edObwodPasa");
    edBMI = Liczba(Strony, "edBMI");
    // Display only: Pomiar does not read this field, so the BMI is not among the collected
    // entries.
    edBMI->setReadOnly(true);
    f->addRow(QStringLiteral("Masa ciała"), edMasa);
    f->addRow(QStringLiteral("Wzrost"), edWzrost);
    f->addRow(QStringLiteral("Obwód pasa"), edObwodPasa);
    f->addRow(QStringLiteral("BMI"), edBMI);
    Strona(Strony, f);
    cbTyton = new TQelComboBox(Strony);
    cbTyton->setObjectName("cbTyton");
    cbTyton->setMaxVisibleItems(20);
    cbTyton->SetDictionary("POZ_tyton");
    f->addRow(QStringLiteral("Palenie tytoniu"), cbTyton);
    DataLayout()->addWidget(Strony);

    auto* dol = new QFormLayout;
    edOpis = new QLineEdit(DataArea());
    edOpis->setObjectName("edOpis");
    edOpis->setMaxLength(100);
    dol->addRow(QStringLiteral("Opis"), edOpis);
    DataLayout()->addLayout(dol);

    cbRodzaj->OnChange = [this](TQelComboBox&) { PokazStrone(); };
    connect(edMasa, &QLineEdit::textChanged, this, [this] { PrzeliczBMI(); });
    connect(edWzrost, &QLineEdit::textChanged, this, [this] { PrzeliczBMI(); });
    // The checks keep the dialog open with the first failing message.
    acnOK->OnExecute = [this](TQelAction&) { (void)Wynik(); };
}

void TdlgPomiarPacjenta::Install()
{
    // Date and time are preset only before the first installation, so a repeated Install keeps
    // what was typed; the kind is reset each time.
    if (!Installed()) {
        edData->SetDate(Today());
        edData->SetMaxDate(Today());
        edCzas->setTime(QTime::currentTime());
    }
    TdlgDialogs::Install();
    cbRodzaj->SetValue("PCK");
    PokazStrone();
}

void TdlgPomiarPacjenta::showEvent(QShowEvent* event)
{
    TdlgDialogs::showEvent(event);
    // Every activation starts with blood pressure.
    cbRodzaj->SetValue("PCK");
    PokazStrone();
}

void TdlgPomiarPacjenta::PokazStrone()
{
    // The index is -1 when no kind is selected; the page shown before then stays.
    const int i = cbRodzaj->currentIndex();
    if (i >= 0 && i < Strony->count())
        Strony->setCurrentIndex(i);
}

void TdlgPomiarPacjenta::PrzeliczBMI()
{
    // Without a computable BMI the field is emptied, so that an old figure does not stay beside
    // changed weight or height.
    const std::optional<double> bmi = BMIPomiaru(T(edMasa), T(edWzrost));
    if (!bmi) {
        edBMI->clear();
        return;
    }
    // "##0.##" with the workstation's decimal mark.
    QString tekst = QLocale().toString(*bmi, 'f', 2);
    const QString znak = QLocale().decimalPoint();
    // Zeros are cut only behind a decimal mark: 24.50 becomes 24.5, while 24.00 loses both zeros
    // and then the mark, giving 24.
    if (tekst.contains(znak)) {
        while (tekst.endsWith('0'))
            tekst.chop(1);
        if (tekst.endsWith(znak))
            tekst.chop(znak.size());
    }
    edBMI->setText(tekst);
}

NowyPomiar TdlgPomiarPacjenta::Pomiar() const
{
    NowyPomiar p;
    const int i = cbRodzaj->currentIndex();
    p.Rodzaj = i >= 0 && i < 6 ? kRodzaje[i] : cbRodzaj->GetValue();
    // Fields of all pages are copied, hidden ones included, so values typed under another kind
    // travel along; Rodzaj says which kind is meant.
    p.Obserwacja = mmObserwacja->Text();
    p.Skurczowe = T(edSkurczowe);
    p.Rozkurczowe = T(edRozkurczowe);
    p.Puls = T(edPuls);
    p.Arytmia = chArytmia->isChecked();
    p.Cukier = T(edCukier);
    p.Temperatura = T(edTemperatura);
    p.Masa = T(edMasa);
    p.Wzrost = T(edWzrost);
    p.ObwodPasa = T(edObwodPasa);
    p.Tyton = cbTyton->GetValue();
    return p;
}

WynikPomiaru TdlgPomiarPacjenta::Wynik() const
{
    const NowyPomiar p = Pomiar();
    WynikPomiaru w;
    // Comes first: a failed check leaves by exception before any result is filled.
    w.Dane = DaneNowegoPomiaru(p);
    w.Rodzaj = p.Rodzaj;
    const QTime t = edCzas->time();
    // The time of day is added as a fraction of a day: 13:30 gives 48600 / 86400 = 0.5625. Seconds
    // are left out, as the field shows only hours and minutes.
    w.Czas = DateOf(edData->GetDate()) + (t.hour() * 3600 + t.minute() * 60) / 86400.0;
    w.Opis = edOpis->text().toStdString();
    return w;
}

std::optional<WynikPomiaru> PodajPomiarPacjenta()
{
    FormRef<TdlgPomiarPacjenta> dialog;
    DialogOptions options;
    const bool ok = ExecuteDialog(dialog, options);
    std::optional<WynikPomiaru> wynik;
    // The result has to be read while the dialog still exists; after a cancel wynik stays empty.
    if (ok && dialog)
        wynik = dialog->Wynik();
    delete dialog.data();
    return wynik;
}

} // namespace qel

/*
 * Asks how an item's VAT is to be spread over later periods and hands the answers on through the
 * shared ParametryPrzeksiegowaniaVat(). OknoPrzeksiegowaniaVat registers the dialog and opens it
 * by name with the item's year and month, from which Install proposes the next month. Changing the
 * kind runs Stany, which shows or hides the check box. OK runs Zatwierdz, which either throws a
 * message or stores the parameters.
 */
#include "gPrzeksiegowanieVat.h"

#include "QelActions.h"
#include "QelControls.h"
#include "QelErrors.h"
#include "QelText.h"
#include "dRejestryVAT.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace qel {

namespace {

constexpr const char* kNazwa = "TdlgPrzeksiegowanieVat";

// The month names where the program's dictionary "Miesiace" holds none.
const std::vector<std::string>& MiesiaceWbudowane()
{
    static const std::vector<std::string> m = {"1=Styczeń",   "2=Luty",      "3=Marzec",    "4=Kwiecień",
                                               "5=Maj",       "6=Czerwiec",  "7=Lipiec",    "8=Sierpień",
                                               "9=Wrzesień",  "10=Październik", "11=Listopad", "12=Grudzień"};
    return m;
}

// A net amount as typed ("1 234,50"); 0 when empty.
Decimal KwotaZTekstu(const QString& tekst)
{
    std::string t = tekst.toStdString();
    t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
    std::replace(t.begin(), t.end(), ',', '.');
    // The input pattern lets a lone minus through, so it counts as 0 like an empty field.
    if (t.empty() || t == "-")
        return Decimal(0, 2);
    const std::optional<Decimal> d = Decimal::Parse(t);
    if (!d)
        throw Error("Błędna kwota netto : " + tekst.toStdString());
    return d->Rescaled(2);
}

} // namespace

TdlgPrzeksiegowanieVat::TdlgPrzeksiegowanieVat(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("dlgPrzeksiegowanieVat");
    setWindowTitle(QStringLiteral("Przeksięgowanie VAT na kolejne miesiące"));

    auto* pola = new QFormLayout;
    auto* okres = new QHBoxLayout;
    Miesiac = new TQelComboBox(DataArea());
    Miesiac->setObjectName("Miesiac");
    Miesiac->setMaxVisibleItems(13);
    Miesiac->SetDictionary("Miesiace");
    if (Miesiac->count() == 0)
        Miesiac->SetLocalDictionary(MiesiaceWbudowane());
    Rok = new TQelComboBox(DataArea());
    Rok->setObjectName("Rok");
    Rok->SetDictionary("Lata");
    okres->addWidget(Miesiac, 1);
    okres->addWidget(Rok);
    auto* lbMiesiac = new QLabel(QStringLiteral("Miesiąc początkowy"), DataArea());
    lbMiesiac->setBuddy(Miesiac);
    pola->addRow(lbMiesiac, okres);

    IloscMiesiacy = new QLineEdit(DataArea());
    IloscMiesiacy->setObjectName("IloscMiesiacy");
    IloscMiesiacy->setValidator(new QIntValidator(0, 9999, IloscMiesiacy));
    pola->addRow(QStringLiteral("Ilość miesięcy"), IloscMiesiacy);
    Netto = new QLineEdit(DataArea());
    Netto->setObjectName("Netto");
    Netto->setAlignment(Qt::AlignRight);
    Netto->setValidator(
        new QRegularExpressionValidator(QRegularExpression(R"(-?[0-9 ]{0,15}([.,][0-9]{0,2})?)"), Netto));
    pola->addRow(QStringLiteral("lub kwota netto w miesiącu"), Netto);
    DataLayout()->addLayout(pola);

    Rodzaj = new TQelRadioGroup(DataArea());
    Rodzaj->setObjectName("Rodzaj");
    Rodzaj->SetCaption("Rodzaj");
    Rodzaj->SetColumns(3);
    Rodzaj->SetItems({"Kolejne miesiące", "Kolejne lata", "Jednorazowa kwota"});
    // The index is the stored value of the kind. Stany and Zatwierdz treat index 2, the single
    // amount, specially, so the order of the captions must not change.
    Rodzaj->SetItemIndex(0);
    DataLayout()->addWidget(Rodzaj);
    WskaznikWyksiegowania = new QCheckBox(QStringLiteral("Bez wyksięgowywania z bieżącego miesiąca"), DataArea());
    WskaznikWyksiegowania->setObjectName("WskaznikWyksiegowania");
    DataLayout()->addWidget(WskaznikWyksiegowania);
    DataLayout()->addStretch(1);

    setTabOrder(Miesiac, Rok);
    setTabOrder(Rok, IloscMiesiacy);
    setTabOrder(IloscMiesiacy, Netto);
    resize(560, 300);
    Rodzaj->OnChange = [this](TQelRadioGroup&) { Stany(); };
    // The checks keep the dialog open with what was typed.
    acnOK->OnExecute = [this](TQelAction&) { Zatwierdz(); };
    Stany();
}

// Proposes the month after the item's own: month 12 of 2024 gives month 1 of 2025. The item's
// period stays in rok_ and miesiac_ for the check in Zatwierdz.
void TdlgPrzeksiegowanieVat::Install()
{
    rok_ = ArgsAsInteger(0);
    miesiac_ = ArgsAsInteger(1);
    int rok = rok_, miesiac = miesiac_ + 1;
    if (miesiac > 12) {
        miesiac = 1;
        ++rok;
    }
    const std::string klucz = std::to_string(rok);
    if (Rok->KeyIndex(klucz) < 0) {
        // The years around the proposed one where the program's dictionary
        // lacks it.
        std::vector<std::string> lata;
        for (int r = rok - 1; r <= rok + 10; ++r)
            lata.push_back(std::to_string(r) + "=" + std::to_string(r));
        // Replaces the list with twelve years, for 2025 those from 2024 to 2035. This has to come
        // before the value is set, so that the proposed year is in the list.
        Rok->SetLocalDictionary(lata);
    }
    Rok->SetInit(klucz);
    Rok->SetValue(klucz);
    Miesiac->SetValue(std::to_string(miesiac));
    TdlgDialogs::Install();
    Stany();
    Miesiac->setFocus();
}

void TdlgPrzeksiegowanieVat::Stany()
{
    WskaznikWyksiegowania->setVisible(Rodzaj->ItemIndex() == 2);
}

// Collects the answers in a local copy and checks them against the item's own period. An empty
// number of months and an empty amount both become 0, and SprawdzPrzeksiegowanieVat judges the
// combination.
void TdlgPrzeksiegowanieVat::Zatwierdz()
{
    TParametryPrzeksiegowaniaVat p;
    p.Rok = static_cast<int>(Rok->GetIValue());
    p.Miesiac = static_cast<int>(Miesiac->GetIValue());
    p.IloscMiesiecy = IloscMiesiacy->text().trimmed().isEmpty() ? 0 : IloscMiesiacy->text().trimmed().toInt();
    p.Netto = KwotaZTekstu(Netto->text());
    p.Rodzaj = Rodzaj->ItemIndex();
    // The box keeps its tick while hidden, so the tick counts only for the kind that shows it.
    p.WskaznikWyksiegowania = p.Rodzaj == 2 && WskaznikWyksiegowania->isChecked();
    if (const std::string blad = SprawdzPrzeksiegowanieVat(p, rok_, miesiac_); !blad.empty())
        throw Error(blad);
    // Reached only when the check returned no message, so a refused entry leaves the former
    // parameters untouched.
    ParametryPrzeksiegowaniaVat() = p;
}

bool OknoPrzeksiegowaniaVat(int ARok, int AMiesiac)
{
    ZarejestrujPrzeksiegowanieVat();
    DialogOptions o;
    o.args = {Arg(ARok), Arg(AMiesiac)};
    return ExecuteDialogByName(kNazwa, o, "Przeksięgowanie VAT na kolejne miesiące");
}

void ZarejestrujPrzeksiegowanieVat()
{
    // A repeated call leaves the registered factory in place, so each opening may call this first.
    if (!DialogFactoryRegistered(kNazwa))
        RegisterDialogFactory(kNazwa, [] { return new TdlgPrzeksiegowanieVat(); });
}

} // namespace qel

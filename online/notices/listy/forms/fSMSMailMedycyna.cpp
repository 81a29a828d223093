// The office's variant of "Powiadomienia SMS i e-mail": recipients chosen
// among the patients by sex, age, consent to marketing, booked visits or
// vaccinations due, each given a text merged from the message template.
#include "fSMSMail.h"

#include "QelActions.h"
#include "QelControls.h"
#include "QelDates.h"
#include "QelDialogs.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelForms.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelText.h"
#include "RegisterForms.h"
#include "dSMSMail.h"
#include "sFirmy.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>

namespace qel {

namespace {

// Shown twice from this one constant: as the tooltip of the template field and in the box opened
// by the "?" button, so both stay the same.
const char* const kPodpowiedzSzablonu = "W treści komunikatu można wstawiać dane z pól pliku Pacjenci w postaci "
                                        "<NazwaPola>, przykładowo <Nazwisko>, <Imie>";

// The label is made without a parent; the layout it is added to gives it one, and from then on Qt
// deletes it with its page. A label never put in a layout would leak.
QLabel* Etykieta(const char* tekst, QWidget* dla)
{
    auto* l = new QLabel(QString::fromUtf8(tekst));
    l->setBuddy(dla);
    return l;
}

// An empty `zmiana` leaves OnChange unset. It is passed only for boxes whose state shows or hides
// other controls; the rest are read when their value is needed.
TQelCheckBox* Pole(const char* nazwa, const char* tekst, std::function<void(TQelCheckBox&)> zmiana = {})
{
    auto* c = new TQelCheckBox;
    c->setObjectName(nazwa);
    c->setText(QString::fromUtf8(tekst));
    c->OnChange = std::move(zmiana);
    return c;
}

} // namespace

// The struct only points at the widgets. They belong to the tab pages through Qt's parent chain,
// so destroying it frees no control, and its pointers must not be used once the pages are gone.
struct TfrmSMSMailMedycyna::Kontrolki {
    QWidget* Ogolne = nullptr;
    QWidget* Kolejki = nullptr;
    QWidget* Tresc = nullptr;
    TQelComboBox* Plec = nullptr;
    TQelCheckBox* Wiek = nullptr;
    QWidget* PanelWieku = nullptr;
    TQelEdit* WiekOd = nullptr;
    TQelEdit* WiekDo = nullptr;
    TQelRadioGroup* JednostkaWieku = nullptr;
    TQelCheckBox* UwzgledniajKolejki = nullptr;
    TQelDate* DataPocz = nullptr;
    TQelDate* DataKon = nullptr;
    TQelButtonedEdit* Zaklad = nullptr;
    TQelButtonedEdit* Osoba = nullptr;
    TQelCheckBox* UrlopChoroba = nullptr;
    TQelComboBox* StanZlecenia = nullptr;
    TQelCheckBox* BezTeleTarvel = nullptr;
    TQelCheckBox* Szczepienia = nullptr;
    QWidget* PanelSzczepien = nullptr;
    TQelDate* SzczPocz = nullptr;
    TQelDate* SzczKon = nullptr;
    TQelRadioGroup* Marketing = nullptr;
    TQelMemo* Szablon = nullptr;
    QPushButton* Przypomnienie = nullptr;
    QPushButton* Odwolanie = nullptr;
    TQelCheckBox* ZGodzina = nullptr;
};

// The base constructor has to leave the condition tabs ready, because ZbudujStrony adds pages to
// StronyWarunkow() at once. k_ is filled in the initializer list for the same reason: the build
// writes every control into it.
TfrmSMSMailMedycyna::TfrmSMSMailMedycyna(QWidget* parent)
    : TfrmSMSMailTemplate(parent), k_(std::make_unique<Kontrolki>())
{
    setObjectName("frmSMSMailMedycyna");
    ZbudujStrony();
}

// Defined here, where Kontrolki is complete; the header only forward-declares it, and unique_ptr
// cannot delete an incomplete type.
TfrmSMSMailMedycyna::~TfrmSMSMailMedycyna() = default;

void TfrmSMSMailMedycyna::ZbudujStrony()
{
    Kontrolki& k = *k_;
    QTabWidget* strony = StronyWarunkow();
    // Shared by the age, queue and vaccination boxes, the three that ActionListQelTestForm reads
    // to decide which panels and pages are visible.
    auto odswiez = [this](TQelCheckBox&) { UpdateFormState(); };

    // "Warunki ogólne": sex, age, queues, vaccinations, marketing.
    k.Ogolne = new QWidget;
    auto* g = new QGridLayout(k.Ogolne);
    g->setContentsMargins(4, 2, 4, 2);
    g->setVerticalSpacing(2);
    k.Plec = new TQelComboBox;
    k.Plec->setObjectName("Plec");
    // Entries are written as key=text. The first one has neither, so the sex can be left unchosen.
    k.Plec->SetLocalDictionary({"=", "K=Kobieta", "M=Mężczyzna"});
    k.Plec->setMaximumWidth(200);
    g->addWidget(Etykieta("Płeć pacjenta", k.Plec), 0, 0);
    g->addWidget(k.Plec, 0, 1);
    k.Wiek = Pole("Wiek", "Test wieku pacjenta", odswiez);
    g->addWidget(k.Wiek, 1, 0);
    k.PanelWieku = new QWidget;
    k.PanelWieku->setObjectName("pnlWiek");
    auto* w = new QHBoxLayout(k.PanelWieku);
    w->setContentsMargins(0, 0, 0, 0);
    k.WiekOd = new TQelEdit;
    k.WiekOd->setObjectName("WiekOd");
    k.WiekDo = new TQelEdit;
    k.WiekDo->setObjectName("WiekDo");
    for (TQelEdit* e : {k.WiekOd, k.WiekDo}) {
        // One range serves all three units, so it must be wide enough for days: 100 years is about
        // 36525 days, which fits under 99999. The validator is a child of its field and is deleted
        // with it.
        e->setValidator(new QIntValidator(0, 99999, e));
        e->setMaximumWidth(60);
    }
    k.JednostkaWieku = new TQelRadioGroup;
    k.JednostkaWieku->setObjectName("JednostkaWieku");
    // PobierzWykazOsob turns the position into the WiekDni, WiekMiesiace and WiekLata flags, so a
    // change of this order must be made there too.
    k.JednostkaWieku->SetItems({"Dni", "Miesiące", "Lata"});
    k.JednostkaWieku->SetColumns(3);
    k.JednostkaWieku->SetItemIndex(2);
    w->addWidget(Etykieta("od", k.WiekOd));
    w->addWidget(k.WiekOd);
    w->addWidget(Etykieta("do", k.WiekDo));
    w->addWidget(k.WiekDo);
    w->addWidget(k.JednostkaWieku);
    g->addWidget(k.PanelWieku, 1, 1);
    k.UwzgledniajKolejki = Pole("UwzgledniajKolejki", "Uwzględniaj kolejki pacjentów zapisanych do lekarza", odswiez);
    g->addWidget(k.UwzgledniajKolejki, 2, 0, 1, 2);
    k.Szczepienia = Pole("Szczepienia", "Szczepienia w terminie", odswiez);
    g->addWidget(k.Szczepienia, 3, 0);
    k.PanelSzczepien = new QWidget;
    k.PanelSzczepien->setObjectName("pnlSzczepienia");
    auto* sz = new QHBoxLayout(k.PanelSzczepien);
    sz->setContentsMargins(0, 0, 0, 0);
    k.SzczPocz = new TQelDate;
    k.SzczPocz->setObjectName("SzczPocz");
    k.SzczKon = new TQelDate;
    k.SzczKon->setObjectName("SzczKon");
    sz->addWidget(Etykieta("Od dnia", k.SzczPocz));
    sz->addWidget(k.SzczPocz);
    sz->addWidget(Etykieta("do dnia", k.SzczKon));
    sz->addWidget(k.SzczKon);
    sz->addStretch(1);
    g->addWidget(k.PanelSzczepien, 3, 1);
    k.Marketing = new TQelRadioGroup;
    k.Marketing->setObjectName("Marketing");
    k.Marketing->SetCaption("Zgoda na marketing");
    k.Marketing->SetItems({"Wszyscy", "Jest zgoda", "Brak sprzeciwu"});
    // Matches the 0 that Install writes to SMSMarketing, so the group and the conditions start out
    // the same.
    k.Marketing->SetItemIndex(0);
    g->addWidget(k.Marketing, 0, 2, 4, 1);
    g->setColumnStretch(1, 1);
    strony->addTab(k.Ogolne, QStringLiteral("Warunki ogólne"));

    // "Kolejki oczekujących": the booked orders' period, unit and doctor.
    k.Kolejki = new QWidget;
    auto* q = new QGridLayout(k.Kolejki);
    q->setContentsMargins(4, 2, 4, 2);
    q->setVerticalSpacing(2);
    k.DataPocz = new TQelDate;
    k.DataPocz->setObjectName("DataPocz");
    k.DataKon = new TQelDate;
    k.DataKon->setObjectName("DataKon");
    auto* okres = new QHBoxLayout;
    okres->addWidget(Etykieta("Realizacja od", k.DataPocz));
    okres->addWidget(k.DataPocz);
    okres->addWidget(Etykieta("do", k.DataKon));
    okres->addWidget(k.DataKon);
    okres->addStretch(1);
    q->addLayout(okres, 0, 0, 1, 2);
    k.Zaklad = new TQelButtonedEdit;
    k.Zaklad->setObjectName("Zaklad");
    k.Zaklad->OnLeftButtonClick = [this](TQelButtonedEdit&) {
        RunHandler([this] {
            const std::int64_t klucz = WybranyKluczRejestru("TskZaklady", this, "Wybór jednostki", {Arg("P")});
            // Zero or less means nothing was picked, and the unit already set is then kept.
            // Clearing is a separate step, done by the right button.
            if (klucz > 0)
                UstawZaklad(klucz, Modul().NazwaZakladu(klucz));
        });
    };
    // Key 0 makes UstawZaklad store a null key and an empty name.
    k.Zaklad->OnRightButtonClick = [this](TQelButtonedEdit&) { UstawZaklad(0, ""); };
    q->addWidget(Etykieta("Dozodor", k.Zaklad), 1, 0);
    q->addWidget(k.Zaklad, 1, 1);
    k.Osoba = new TQelButtonedEdit;
    k.Osoba->setObjectName("Osoba");
    k.Osoba->OnLeftButtonClick = [this](TQelButtonedEdit&) {
        RunHandler([this] {
            // Only the doctors of the unit chosen.
            const Variant zaklad = k_->Zaklad->KeyValue();
            // The register gets the unit's key and its displayed name. With no unit chosen the key
            // is null and goes in as 0.
            const std::int64_t klucz = WybranyKluczRejestru(
                "TskOsoby", this, "Wybór osoby",
                {Arg(false), Arg(true), Arg("L"), Arg("Z"),
                 Arg(static_cast<int>(zaklad.IsNull() ? 0 : zaklad.AsInteger())), Arg(k_->Zaklad->text().toStdString())});
            if (klucz > 0)
                UstawOsobe(klucz, Modul().NazwiskoImieOsoby(klucz));
        });
    };
    k.Osoba->OnRightButtonClick = [this](TQelButtonedEdit&) { UstawOsobe(0, ""); };
    q->addWidget(Etykieta("Wykonawca", k.Osoba), 2, 0);
    q->addWidget(k.Osoba, 2, 1);
    k.UrlopChoroba = Pole("UrlopChoroba", "Realizacja w trakcie urlopu / choroby");
    k.StanZlecenia = new TQelComboBox;
    k.StanZlecenia->setObjectName("StanZlecenia");
    k.StanZlecenia->SetLocalDictionary({"D=Wizyta do realizacji", "E=Rezerwa"});
    // Install writes the same key to SMSMailStan; change both together, or the box and the
    // conditions get different defaults.
    k.StanZlecenia->SetInit("D");
    k.BezTeleTarvel = Pole("BezTeleTarvel", "Bez rezerwacji w TeleTarvel");
    auto* opcje = new QHBoxLayout;
    opcje->addWidget(k.UrlopChoroba);
    opcje->addWidget(k.StanZlecenia);
    opcje->addWidget(k.BezTeleTarvel);
    opcje->addStretch(1);
    q->addLayout(opcje, 3, 0, 1, 2);
    auto* uwaga = new QLabel(QStringLiteral("UWAGA : Jeśli dla pacjenta zostanie wybranych kilka zleceń, to do listy "
                                            "zostanie przepisane tylko pierwsze"));
    uwaga->setWordWrap(true);
    q->addWidget(uwaga, 4, 0, 1, 2);
    q->setColumnStretch(1, 1);
    strony->addTab(k.Kolejki, QStringLiteral("Kolejki oczekujących"));

    // "Treść komunikatu": the template with its ready texts.
    k.Tresc = new QWidget;
    auto* t = new QHBoxLayout(k.Tresc);
    t->setContentsMargins(4, 2, 4, 2);
    k.Szablon = new TQelMemo;
    k.Szablon->setObjectName("Szablon");
    k.Szablon->setToolTip(QString::fromUtf8(kPodpowiedzSzablonu));
    k.Szablon->PopupDataAdress = "SMSMAIL.SZABLON";
    // There may be no current program; the prompt file is then left unset and the rest of the page
    // is built as usual.
    if (TQelProgram* program = TQelProgram::Current())
        k.Szablon->PromptFile = program->IniFile().ReadAsString("PROGRAM", "KomunikatSMSMail", "");
    auto* kolumna = new QVBoxLayout;
    kolumna->addWidget(Etykieta("Szablon komunikatu", k.Szablon));
    kolumna->addWidget(k.Szablon, 1);
    t->addLayout(kolumna, 1);
    auto* przyciski = new QVBoxLayout;
    // This button and the next get no caption here: ActionListQelTestForm words them for visits or
    // for vaccinations.
    k.Przypomnienie = new QPushButton;
    k.Przypomnienie->setObjectName("btPrzypomnienie");
    connect(k.Przypomnienie, &QPushButton::clicked, this, [this] { WstawSzablon(false); });
    k.Odwolanie = new QPushButton;
    k.Odwolanie->setObjectName("btOdwolanie");
    connect(k.Odwolanie, &QPushButton::clicked, this, [this] { WstawSzablon(true); });
    k.ZGodzina = Pole("ZGodzina", "Z godziną");
    // Not bound to the conditions. WstawSzablon reads it when a button is pressed, so ticking it
    // afterwards does not alter a text already inserted.
    k.ZGodzina->setChecked(true);
    auto* info = new QPushButton(QStringLiteral("?"));
    info->setObjectName("btOpisSzablonu");
    info->setToolTip(QStringLiteral("Dane pacjenta w treści komunikatu"));
    connect(info, &QPushButton::clicked, this, [] {
        ShowInfoOptions o;
        o.caption = "Treść komunikatu";
        o.onlyOK = true;
        ShowInfo(kPodpowiedzSzablonu, o);
    });
    przyciski->addWidget(k.Przypomnienie);
    przyciski->addWidget(k.Odwolanie);
    przyciski->addWidget(k.ZGodzina);
    przyciski->addWidget(info);
    przyciski->addStretch(1);
    t->addLayout(przyciski);
    strony->addTab(k.Tresc, QStringLiteral("Treść komunikatu"));

    // setTabVisible works by position, hence indexOf. The queue page stays hidden until the queue
    // box is ticked, and the window opens on the general conditions.
    strony->setTabVisible(strony->indexOf(k.Kolejki), false);
    strony->setCurrentWidget(k.Ogolne);
}

// The list kind and number are read on every call, while defaults and bindings are made only on
// the first, so a repeated install does not bind the controls twice. The base Install runs last,
// with FRodzaj, FNumer and the conditions already set.
void TfrmSMSMailMedycyna::Install()
{
    FRodzaj = ArgsAsChar(0);
    FNumer = ArgsAsInteger(1);
    if (!Installed()) {
        Kontrolki& k = *k_;
        TQelOpenDataObject& o = Warunki();
        o.SetState("SMSMAIL");
        // Both periods run from tomorrow to eight days ahead: installed on the 10th, they are the
        // 11th to the 18th.
        o.FieldByName("SMSMailDataPocz").SetValue(Variant::FromDateTime(Today() + 1));
        o.FieldByName("SMSMailDataKon").SetValue(Variant::FromDateTime(Today() + 8));
        o.FieldByName("SMSMailSzczPocz").SetValue(Variant::FromDateTime(Today() + 1));
        o.FieldByName("SMSMailSzczKon").SetValue(Variant::FromDateTime(Today() + 8));
        o.FieldByName("SMSMailStan").SetAsString("D");
        o.FieldByName("SMSMarketing").SetAsInteger(0);
        // From here each condition control is tied to its field in Warunki(), which the fetch
        // receives as a whole. The age unit, the template and the "Z godziną" box are not bound;
        // they are read directly from their controls.
        k.Plec->RegisterOpenDataObject("PlecOpis", "PlecPacjenta", nullptr, &o);
        k.Wiek->RegisterOpenDataObject("WiekPacjenta", &o);
        k.WiekOd->RegisterOpenDataObject("WiekOd", &o);
        k.WiekDo->RegisterOpenDataObject("WiekDo", &o);
        k.UwzgledniajKolejki->RegisterOpenDataObject("SMSMailUwzgledniajKolejki", &o);
        k.DataPocz->RegisterOpenDataObject("SMSMailDataPocz", &o);
        k.DataKon->RegisterOpenDataObject("SMSMailDataKon", &o);
        // The first name is the field for the displayed text, the second the field for the key.
        k.Zaklad->RegisterOpenDataObject("SMSMailZakladNazwa", "SMSMailZaklad", &o);
        k.Osoba->RegisterOpenDataObject("SMSMailOsobaNazwa", "SMSMailOsoba", &o);
        k.UrlopChoroba->RegisterOpenDataObject("SMSMailUrlopChoroba", &o);
        k.StanZlecenia->RegisterOpenDataObject("SMSMailStanOpis", "SMSMailStan", nullptr, &o);
        k.BezTeleTarvel->RegisterOpenDataObject("BezTeleTarvel", &o);
        k.Szczepienia->RegisterOpenDataObject("SMSMailSzczepienia", &o);
        k.SzczPocz->RegisterOpenDataObject("SMSMailSzczPocz", &o);
        k.SzczKon->RegisterOpenDataObject("SMSMailSzczKon", &o);
        k.Marketing->RegisterOpenDataObject("SMSMarketingOpis", "SMSMarketing", &o);
        // The office's lists are of its own unit.
        if (FRodzaj == "G") {
            // For "G" the unit comes from the arguments and neither button can change it: the left
            // one is hidden here, and ActionListQelTestForm shows the right one only for "P".
            UstawZaklad(ArgsAsInteger(1), ArgsAsString(2));
            k.Zaklad->SetLeftButtonVisible(false);
        }
    }
    TfrmSMSMailTemplate::Install();
}

// Key and name are set or cleared together: for a key of 0 or less the name passed is ignored, so
// no name can stay beside a null key. The refresh then shows or hides the clear button to match.
void TfrmSMSMailMedycyna::UstawZaklad(std::int64_t klucz, const std::string& nazwa)
{
    k_->Zaklad->SetData(klucz > 0 ? Variant(klucz) : Variant(), klucz > 0 ? nazwa : std::string());
    UpdateFormState();
}

void TfrmSMSMailMedycyna::UstawOsobe(std::int64_t klucz, const std::string& nazwa)
{
    k_->Osoba->SetData(klucz > 0 ? Variant(klucz) : Variant(), klucz > 0 ? nazwa : std::string());
    UpdateFormState();
}

// Replaces the whole template, including anything typed by hand. Lines are joined without a
// trailing break: "A", "", "B" gives "A", a blank line, "B". Empty lines at the start vanish, as
// no break is added while the text is still empty.
void TfrmSMSMailMedycyna::WstawSzablon(bool odwolanie)
{
    std::string tekst;
    for (const std::string& linia :
         SzablonKomunikatu(odwolanie, k_->Szczepienia->isChecked(), k_->ZGodzina->isChecked()))
        tekst += (tekst.empty() ? "" : "\n") + linia;
    k_->Szablon->SetText(tekst);
}

// Returns the memo as it stands, so edits made after inserting a ready text go into the messages.
std::string TfrmSMSMailMedycyna::SzablonTresci() const { return k_->Szablon->Text(); }

// Orders are part of the inner query when either the queue or the vaccination box is ticked. A
// condition sees only the outer alias Q; P and ZL exist just inside the brackets.
std::string TfrmSMSMailMedycyna::OpisWarunkuSQL() const
{
    const bool zlecenia = k_->UwzgledniajKolejki->isChecked() || k_->Szczepienia->isChecked();
    return std::string("Warunek zawęża wykaz: SELECT * FROM (") +
           (zlecenia ? "pacjenci P ze zleceniami ZL" : "pacjenci P") +
           ") Q WHERE (warunek), np. Q.PLEC = 'K'; wartości parametrów :NAZWA podaje się przy pobieraniu.";
}

void TfrmSMSMailMedycyna::PrzedPobraniem()
{
    // The age description is checked first, so an exception raised here stops the fetch before the
    // base class asks its questions.
    SprawdzOpisWieku(Warunki());
    TfrmSMSMailTemplate::PrzedPobraniem();
}

// The base class prepares the rows, then the age unit is written as three flags, and only then
// does the module fetch, since it reads the flags from the same conditions. "Lata" is index 2,
// giving false, false, true. If the fetch throws, FIloscPobranych keeps its former value.
void TfrmSMSMailMedycyna::PobierzWykazOsob()
{
    TfrmSMSMailTemplate::PobierzWykazOsob();
    TQelOpenDataObject& o = Warunki();
    const int jednostka = k_->JednostkaWieku->ItemIndex();
    o.FieldByName("WiekDni").SetValue(Variant(jednostka == 0));
    o.FieldByName("WiekMiesiace").SetValue(Variant(jednostka == 1));
    o.FieldByName("WiekLata").SetValue(Variant(jednostka == 2));
    FIloscPobranych =
        Modul().PobierzWykazOsob(*FdmPacjenci, o, SzablonTresci(), [this](const std::string& s) { Stan(s); });
}

void TfrmSMSMailMedycyna::ActionListQelTestForm()
{
    TfrmSMSMailTemplate::ActionListQelTestForm();
    Kontrolki& k = *k_;
    const bool kolejki = k.UwzgledniajKolejki->isChecked();
    const bool szczepienia = k.Szczepienia->isChecked();
    k.PanelWieku->setVisible(k.Wiek->isChecked());
    QTabWidget* strony = StronyWarunkow();
    strony->setTabVisible(strony->indexOf(k.Kolejki), kolejki);
    // Each box hides the other when ticked, so the user picks queues or vaccinations, not both; to
    // switch, the ticked one must be cleared first.
    k.UwzgledniajKolejki->setVisible(!szczepienia);
    k.Szczepienia->setVisible(!kolejki);
    k.PanelSzczepien->setVisible(szczepienia);
    k.Zaklad->SetRightButtonVisible(FRodzaj == "P" && !k.Zaklad->KeyValue().IsNull());
    k.Osoba->SetRightButtonVisible(!k.Osoba->KeyValue().IsNull());
    // The captions follow the same box that WstawSzablon passes to SzablonKomunikatu, so a button
    // names the kind of text it inserts.
    k.Przypomnienie->setText(szczepienia ? QStringLiteral("Przypomnienie o szczepieniu")
                                         : QStringLiteral("Przypomnienie o wizycie"));
    k.Odwolanie->setText(szczepienia ? QStringLiteral("Odwołanie szczepienia") : QStringLiteral("Odwołanie wizyty"));
}

} // namespace qel

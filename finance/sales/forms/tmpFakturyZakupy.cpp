#include "tmpFakturyZakupy.h"

#include "KontrahentFaktury.h"
#include "OpisyDefinicji.h"
#include "QelControls.h"
#include "QelDialogs.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelNiedostepne.h"
#include "QelProgram.h"
#include "QelUserInteraction.h"
#include "QelWaitCursor.h"
#include "SzablonFakturZakupow.h"
#include "dDokumentyKsiegowe.h"
#include "dFirmy.h"
#include "dSprzedazZakupy.h"
#include "dSystem.h"
#include "dUmowyStale.h"
#include "oFinanse.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QTabWidget>
#include <QToolButton>

#include <cmath>
#include <set>

namespace qel {

namespace {

int WartoscCombo(const QComboBox* c)
{
    return c && c->currentIndex() >= 0 ? c->currentData().toInt() : 0;
}

void WybierzWCombo(QComboBox* c, std::int64_t wartosc)
{
    const int i = c->findData(QVariant::fromValue(static_cast<int>(wartosc)));
    if (i >= 0)
        c->setCurrentIndex(i);
}

// Sets the re-entrancy guard of the year and month change for its scope,
// cleared also when an exception passes.
struct Straznik {
    explicit Straznik(bool& f) : flaga(f) { flaga = true; }
    ~Straznik() { flaga = false; }
    bool& flaga;
};

} // namespace

TfrmFakturyZakupyTemplate::TfrmFakturyZakupyTemplate(QWidget* parent) : TfrmDokumentyKsiegoweTemplate(parent)
{
    Akcje();
    Kontrolki();
}

TfrmFakturyZakupyTemplate::~TfrmFakturyZakupyTemplate()
{
    for (TQelDBEdit* e : {numer_, opis_, termin_, platnosc_, waluta_, kurs_})
        e->SetDataSource(nullptr, "");
    FdmSprzedazZakupy.reset();
}

TQelCustomAction* TfrmFakturyZakupyTemplate::Akcja(const std::string& nazwa) const
{
    return findChild<TQelCustomAction*>(QString::fromStdString(nazwa));
}

void TfrmFakturyZakupyTemplate::Akcje()
{
    // The base template's actions take the invoice captions and lists; the
    // template's own are made here.
    static const char* kBazowe[] = {"actDokZapisz", "actDokUsun", "actPKUsun", "actPKUsunAutomat",
                                    "actUsunBezAutomatu", "actPozDokZapisz", "actPozDokUsun",
                                    "actPrzenumerowaniePozycji", "actUzgodnienieObrotow", "actOdblokowanie",
                                    "actAkceptacja", "act4_5"};
    const std::set<std::string> bazowe(std::begin(kBazowe), std::end(kBazowe));
    const std::set<std::string> wBazie{"actDokNowy", "actDokKorekta", "actDokWybor", "actDokModalWybor",
                                       "actDokAnuluj", "actPozDokNowa", "actPozDokAnuluj", "actWyczysc",
                                       "actDrukuj", "actDrukujPK", "actUtworzKorekte", "actDefinicjaDekretacji",
                                       "actWykazKorekt", "actSterowanieDostepne", "actWykazyDostepne",
                                       "actEdycjaDokumentuDostepna", "actEdycjaNowegoDokumentuDostepna",
                                       "actEdycjaPozycjiDostepna", "actEdycjaPozycjiAutomatuDostepna",
                                       "actEdycjaNowejPozycjiDostepna", "actEdycjaDanychKorekty"};
    const std::set<std::string> bazodanowe{"actDekretacjaDokumentu", "actAktualizacjaRejestruVAT",
                                           "actPrzeksiegowanieVat"};
    for (const AkcjaSzablonuFaktur& a : AkcjeSzablonuFaktur()) {
        TQelCustomAction* akcja = nullptr;
        const std::string nazwa = a.Nazwa;
        if (nazwa == "actKoniec")
            akcja = actKoniec;
        else if (bazowe.count(nazwa) || wBazie.count(nazwa))
            akcja = Akcja(nazwa);
        else if (bazodanowe.count(nazwa))
            akcja = new TQelDBAction(QString::fromUtf8(a.Tekst), ActionList());
        else
            akcja = new TQelAction(QString::fromUtf8(a.Tekst), ActionList());
        if (!akcja)
            continue;
        akcja->setObjectName(QString::fromStdString(nazwa));
        if (*a.Tekst)
            akcja->setText(QString::fromUtf8(a.Tekst));
        akcja->SetActionStates(StanyAkcjiFaktur(a));
        if (a.Sterujaca)
            akcja->SetAlterReadOnly(true);
    }
    // The handlers not built yet fail plainly.
    for (const char* nazwa : {"actUtworzKorekte", "actUtworzKorekteBylo", "actPobierzWZ", "actUtworzNarzutyDoPZ",
                              "actUsunNarzutyDoPz", "actKopiaFaktury", "actEdycjaKontrahenta",
                              "actSaldaKontrahenta", "actNowyKontrahent", "actWyborKontrahenta",
                              "actPrzeksiegowanieVat", "actAktualizacjaCalegoRejestruVAT",
                              "actDekretacjaCalegoRejestru"})
        if (auto* a = qobject_cast<TQelAction*>(Akcja(nazwa)); a && !a->OnExecute) {
            const std::string tekst = a->text().toStdString();
            a->OnExecute = [tekst](TQelAction&) { FunkcjaNiedostepna(tekst); };
        }

    auto pytanie = [](TQelDBAction* a, const char* tekst) {
        a->BeforeTransaction = [tekst](TQelDBAction&) {
            if (!AskYesNo(tekst))
                throw SilentAbort();
        };
    };
    // Save: the base save, then the whole invoice posted again.
    auto zapiszBazy = actDokZapisz->InsideTransaction;
    actDokZapisz->InsideTransaction = [this, zapiszBazy](TQelDBAction& a) {
        zapiszBazy(a);
        DekretacjaDokumentu();
    };
    auto poZapisie = actDokZapisz->AfterCommit;
    actDokZapisz->AfterCommit = [this, poZapisie](TQelDBAction& a) {
        poZapisie(a);
        PodlaczDaneKontrahenta();
    };
    auto anulujBazy = actDokAnuluj->OnExecute;
    actDokAnuluj->OnExecute = [this, anulujBazy](TQelAction& a) {
        anulujBazy(a);
        PodlaczDaneKontrahenta();
    };
    // Delete: the base questions, then every line first and the header.
    // The base step then finds the document gone and forgets it.
    auto usunBazy = actDokUsun->InsideTransaction;
    actDokUsun->InsideTransaction = [this, usunBazy](TQelDBAction& a) {
        TQelWaitCursor klepsydra;
        Przetwarzanie = true;
        try {
            FdmSprzedazZakupy->FakturaUsun([this] { PrzedUsunieciemPozycji(); });
            usunBazy(a);
        } catch (...) {
            Przetwarzanie = false;
            throw;
        }
        Przetwarzanie = false;
    };
    auto* dekretacja = static_cast<TQelDBAction*>(Akcja("actDekretacjaDokumentu"));
    pytanie(dekretacja, "Czy ponownie dekretować dokument ?");
    dekretacja->InsideTransaction = [this](TQelDBAction&) { DekretacjaDokumentu(); };
    auto* vat = static_cast<TQelDBAction*>(Akcja("actAktualizacjaRejestruVAT"));
    pytanie(vat, "Czy aktualizować dane rejestru VAT ?");
    vat->InsideTransaction = [this](TQelDBAction&) { FdmSprzedazZakupy->AktualizacjaRejestruVAT(); };
    static_cast<TQelDBAction*>(Akcja("actPrzeksiegowanieVat"))->InsideTransaction = [](TQelDBAction&) {
        FunkcjaNiedostepna("Przeksięgowanie VAT na kolejne miesiące");
    };
}

void TfrmFakturyZakupyTemplate::Kontrolki()
{
    // The header: period and register.
    auto* okres = new QFormLayout;
    ORok_ = new QComboBox(this);
    ORok_->setObjectName("ORok");
    OMiesiac_ = new QComboBox(this);
    OMiesiac_->setObjectName("OMiesiac");
    Rejestr_ = new QComboBox(this);
    Rejestr_->setObjectName("Rejestr");
    int rok = 0, miesiac = 0, dzien = 0;
    DecodeDate(Now(), rok, miesiac, dzien);
    for (int r = rok - 10; r <= rok + 1; ++r)
        ORok_->addItem(QString::number(r), r);
    for (int m = 1; m <= 12; ++m)
        OMiesiac_->addItem(QString::number(m), m);
    okres->addRow("Okres", ORok_);
    okres->addRow("", OMiesiac_);
    okres->addRow("Rejestr", Rejestr_);
    for (QWidget* w : {static_cast<QWidget*>(ORok_), static_cast<QWidget*>(OMiesiac_), static_cast<QWidget*>(Rejestr_)})
        Akcja("actSterowanieDostepne")->LinkControl(w);
    ClientLayout()->addLayout(okres);

    auto pole = [this](QFormLayout* l, const char* tekst, const char* nazwa) {
        auto* e = new TQelDBEdit(this);
        e->setObjectName(nazwa);
        l->addRow(QString::fromUtf8(tekst), e);
        return e;
    };
    dokument_ = new QTabWidget(this);
    dokument_->setObjectName("pcDokument");
    tabOgolne_ = new QWidget;
    auto* ogolne = new QFormLayout(tabOgolne_);
    numer_ = pole(ogolne, "Numer", "NR_DOKUM");
    opis_ = pole(ogolne, "Opis", "OPIS");
    platnosc_ = pole(ogolne, "Płatność", "TypPlatnosci");
    termin_ = pole(ogolne, "za dni", "TERMIN_PLAT");
    for (QWidget* w : {static_cast<QWidget*>(opis_), static_cast<QWidget*>(platnosc_), static_cast<QWidget*>(termin_)})
        Akcja("actEdycjaDokumentuDostepna")->LinkControl(w);
    dokument_->addTab(tabOgolne_, "Dane ogólne dokumentu");
    tabKlasyfikacja_ = new QWidget;
    dokument_->addTab(tabKlasyfikacja_, "Klasyfikacja dodatkowa");
    tabVat_ = new QWidget;
    dokument_->addTab(tabVat_, "VAT, saldo i dane korekt");
    tabWalutowe_ = new QWidget;
    auto* walutowe = new QFormLayout(tabWalutowe_);
    waluta_ = pole(walutowe, "Waluta", "WLT_KRAJ");
    kurs_ = pole(walutowe, "Kurs", "WLT_KURS");
    for (QWidget* w : {static_cast<QWidget*>(waluta_), static_cast<QWidget*>(kurs_)})
        Akcja("actEdycjaWalutyDostepna")->LinkControl(w);
    celne_ = new QWidget;
    celne_->setObjectName("Celne");
    walutowe->addRow(celne_);
    dokument_->addTab(tabWalutowe_, "Walutowe");
    ClientLayout()->addWidget(dokument_);

    dane_ = new QTabWidget(this);
    dane_->setObjectName("pcDane");
    tabSpecyfikacja_ = new QWidget;
    dane_->addTab(tabSpecyfikacja_, "Specyfikacja dokumentu");
    tabDekretacja_ = new QWidget;
    dane_->addTab(tabDekretacja_, "Dekretacja");
    ClientLayout()->addWidget(dane_, 1);

    // The actions in rows of four buttons, every caption in full.
    auto* przyciski = new QGridLayout;
    przyciski->setSpacing(2);
    int i = 0;
    for (const AkcjaSzablonuFaktur& a : AkcjeSzablonuFaktur()) {
        TQelCustomAction* akcja = Akcja(a.Nazwa);
        if (a.Sterujaca || !akcja || std::string(a.Nazwa) == "actKoniec")
            continue;
        auto* b = new QToolButton(this);
        b->setDefaultAction(akcja);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        przyciski->addWidget(b, i / 5, i % 5);
        ++i;
    }
    ClientLayout()->addLayout(przyciski);

    connect(ORok_, &QComboBox::currentIndexChanged, this, [this] {
        if (FZmianyRokuMiesiaca || !Installed())
            return;
        RunHandler([this] {
            ZmianaRoku(0);
            ZmianaRejestru();
            PoZmianieDokumentu();
        });
    });
    connect(OMiesiac_, &QComboBox::currentIndexChanged, this, [this] {
        if (FZmianyRokuMiesiaca || !Installed())
            return;
        RunHandler([this] {
            ZmianaMiesiaca(0);
            PoZmianieDokumentu();
        });
    });
    connect(Rejestr_, &QComboBox::currentIndexChanged, this, [this] {
        if (FZmianyRokuMiesiaca || !Installed())
            return;
        RunHandler([this] {
            ZmianaRejestru();
            PoZmianieDokumentu();
        });
    });
}

void TfrmFakturyZakupyTemplate::Install()
{
    TfrmDokumentyKsiegoweTemplate::Install();
    if (const auto d = DokumentZArgumentowFormy(ArgsAsInteger(5), ArgsAsInteger(6), ArgsAsInteger(7),
                                                ArgsAsInteger(8)))
        OtwarcieDokumentu(d->Definicja, d->Rok, d->Dokument, d->Miesiac);
}

void TfrmFakturyZakupyTemplate::UstawStanyModulu()
{
    TfrmDokumentyKsiegoweTemplate::UstawStanyModulu();
    KontekstSprzedazy k;
    if (TQelProgram* program = TQelProgram::Current()) {
        k.Parametry = &program->ProgramParams();
        k.DateFormat = program->DisplayDateFormat();
    }
    FdmSprzedazZakupy = std::make_unique<TdmSprzedazZakupy>(*dmSystem(), k);
    FdmSprzedazZakupy->SetdmDokumentyKsiegowe(dmDokumentyKsiegowe());
    FdmUmowyStale = std::make_unique<TdmUmowyStale>(*dmSystem());
    FBlokadaDekretacji = objFinanse() && objFinanse()->BlokadaWidokuDekretacji;
    numer_->SetDataSource(dsDokumenty(), "NR_DOKUM");
    opis_->SetDataSource(dsDokumenty(), "OPIS");
    termin_->SetDataSource(dsDokumenty(), "TERMIN_PLAT");
    platnosc_->SetDataSource(dsDokumentyMemo(), "TypPlatnosci");
    waluta_->SetDataSource(dsDokumenty(), "WLT_KRAJ");
    kurs_->SetDataSource(dsDokumenty(), "WLT_KURS");
    dokument_->setCurrentWidget(tabOgolne_);
    dane_->setCurrentWidget(tabSpecyfikacja_);
    Akcja("actPrzeksiegowanieVat")->SetHidden(Typ != "Z");
    int rok = 0, miesiac = 0, dzien = 0;
    DecodeDate(Now(), rok, miesiac, dzien);
    FZmianyRokuMiesiaca = true;
    WybierzWCombo(ORok_, rok);
    WybierzWCombo(OMiesiac_, miesiac);
    FZmianyRokuMiesiaca = false;
    ZmianaRoku(0);
    ZmianaRejestru();
    ZmianaMiesiaca(0);
    PoZmianieDokumentu();
}

void TfrmFakturyZakupyTemplate::OtwarcieDokumentu(std::int64_t ADef, int ARok, std::int64_t ADok, int AMiesiac)
{
    if (!DokumentZArgumentowFormy(ADef, ARok, ADok, AMiesiac))
        return;
    FZmianyRokuMiesiaca = true;
    WybierzWCombo(ORok_, ARok);
    WybierzWCombo(OMiesiac_, AMiesiac);
    FZmianyRokuMiesiaca = false;
    ZmianaRoku(0);
    ZmianaMiesiaca(0);
    if (WartoscCombo(Rejestr_) != ADef || DefinicjaDokKsiegowego() != ADef) {
        FZmianyRokuMiesiaca = true;
        WybierzWCombo(Rejestr_, ADef);
        FZmianyRokuMiesiaca = false;
        ZmianaRejestru();
    }
    SetBiezacyDokument(ADok);
    PoZmianieDokumentu();
}

void TfrmFakturyZakupyTemplate::ZmianaRoku(int ARok)
{
    if (FZmianyRokuMiesiaca)
        return;
    const Straznik straznik(FZmianyRokuMiesiaca);
    if (ARok > 0)
        WybierzWCombo(ORok_, ARok);
    const int rok = WartoscCombo(ORok_);
    if (rok == Rok())
        return;
    PobierzWykazDefinicji(rok, Typ);
    Rejestr_->clear();
    std::vector<std::int64_t> klucze;
    for (const DefinicjaZPrawami& d : WykazDefinicji()) {
        Rejestr_->addItem(QString::fromStdString(d.Nazwa), static_cast<int>(d.Klucz));
        klucze.push_back(d.Klucz);
    }
    WybierzWCombo(Rejestr_, RejestrPoZmianieRoku(klucze, DomyslnyRejestr()));
}

void TfrmFakturyZakupyTemplate::ZmianaMiesiaca(int AMiesiac)
{
    if (FZmianyRokuMiesiaca)
        return;
    const Straznik straznik(FZmianyRokuMiesiaca);
    if (AMiesiac > 0)
        WybierzWCombo(OMiesiac_, AMiesiac);
    SetMiesiac(WartoscCombo(OMiesiac_));
}

void TfrmFakturyZakupyTemplate::PokazZakladke(QTabWidget* strona, QWidget* zakladka, bool widoczna)
{
    const int i = strona->indexOf(zakladka);
    if (!widoczna && strona->currentIndex() == i)
        strona->setCurrentIndex(0);
    strona->setTabVisible(i, widoczna);
}

void TfrmFakturyZakupyTemplate::ZmianaRejestru()
{
    SetDefinicjaDokKsiegowego(WartoscCombo(Rejestr_));
    if (FdmSprzedazZakupy)
        FdmSprzedazZakupy->SetOpisDefDokksiegowego(const_cast<TOpisDefDokksiegowego*>(OpisDefDokksiegowego));
    const WidokRejestruFaktur w = WidokRejestru(OpisDefDokksiegowego, FBlokadaDekretacji, PrawaDoRejestru);
    for (const char* nazwa : {"actPKUsun", "actPozDokNowa", "actPozDokZapisz", "actPozDokAnuluj", "actPozDokUsun",
                              "actPrzenumerowaniePozycji", "actUzgodnienieObrotow", "actDekretacjaDokumentu",
                              "actDrukujPK"})
        Akcja(nazwa)->SetHidden(!w.Dekretacja);
    WidokDekretacji = w.Dekretacja;
    PokazZakladke(dane_, tabDekretacja_, w.Dekretacja);
    PokazZakladke(dokument_, tabWalutowe_, w.Walutowe);
    celne_->setVisible(w.Celne);
    FOstatniCennik = FOstatniaPozycjaCennika = 0;
}

bool TfrmFakturyZakupyTemplate::EdycjaWModule() const
{
    return FdmSprzedazZakupy && Editing(FdmSprzedazZakupy->SpecyfikacjaFaktury);
}

void TfrmFakturyZakupyTemplate::PoZmianieDokumentu()
{
    if (Rok() > 0 && !Rodzaj.empty())
        RezerwacjaZasobow(Rok(), Miesiac(), Rodzaj, Podrodzaj, Zaklad(), BiezacyDokument());
    else
        ZwolnienieZasobow();
}

void TfrmFakturyZakupyTemplate::ZmianaDokumentu(TQelClientDataSet& DataSet)
{
    TfrmDokumentyKsiegoweTemplate::ZmianaDokumentu(DataSet);
    if (BiezacyDokument() > 0)
        WyczyscDane();
    const std::int64_t klucz = FieldInt(DataSet, "KLUCZ");
    if (klucz <= 0) {
        WyczyscDane();
        return;
    }
    const int rok = static_cast<int>(FieldInt(DataSet, "ROK"));
    const std::int64_t definicja = FieldInt(DataSet, "DEFINICJA");
    if (rok != Rok()) {
        ZmianaRoku(rok);
    }
    if (definicja != DefinicjaDokKsiegowego()) {
        FZmianyRokuMiesiaca = true;
        WybierzWCombo(Rejestr_, definicja);
        FZmianyRokuMiesiaca = false;
        ZmianaRejestru();
    }
    const int miesiac = static_cast<int>(FieldInt(DataSet, "MIESIAC"));
    if (miesiac != Miesiac())
        ZmianaMiesiaca(miesiac);
    SetBiezacyDokument(klucz);
    PoZmianieDokumentu();
}

void TfrmFakturyZakupyTemplate::PoOtwarciuDokumentu()
{
    if (!FdmSprzedazZakupy)
        return;
    FdmSprzedazZakupy->SpecyfikacjaFakturyOtworz(BiezacyDokument(), true);
    PodlaczDaneKontrahenta();
    if (OpisDefDokksiegowego)
        DomyslneNowejFaktury(*dmDokumentyKsiegowe(), *OpisDefDokksiegowego);
}

void TfrmFakturyZakupyTemplate::ZamknijPodgladPK()
{
    TfrmDokumentyKsiegoweTemplate::ZamknijPodgladPK();
    if (FdmSprzedazZakupy)
        FdmSprzedazZakupy->SpecyfikacjaFakturyWyczysc();
    PodlaczDaneKontrahenta();
}

void TfrmFakturyZakupyTemplate::PodlaczDaneKontrahenta()
{
    TobjFinanse* f = objFinanse();
    if (!f || BezCzyszczeniaPacjentaFirmy() || !dmDokumentyKsiegowe())
        return;
    TQelClientDataSet& h = dmDokumentyKsiegowe()->DokumentyKsiegowe;
    const bool jest = h.Active() && !h.IsEmpty();
    f->SetFirma(jest ? FieldInt(h, "FIRMA") : 0);
    f->SetPacjent(jest ? FieldInt(h, "PACJENT") : 0);
}

void TfrmFakturyZakupyTemplate::PobierzDaneKontrahenta()
{
    TobjFinanse* f = objFinanse();
    if (!f || f->Firma() <= 0 || !dmDokumentyKsiegowe())
        return;
    f->dmFirmy().FirmyOtworz(f->Firma());
    UstawDaneKontrahenta(*dmDokumentyKsiegowe(),
                         DaneZFirmy(f->dmFirmy(), *FdmUmowyStale, Typ == "Z", Rok(), Miesiac()));
}

void TfrmFakturyZakupyTemplate::DekretacjaDokumentu()
{
    TQelWaitCursor klepsydra;
    FdmSprzedazZakupy->DekretacjaDokumentu({});
}

void TfrmFakturyZakupyTemplate::ActionListQelTestForm()
{
    TfrmDokumentyKsiegoweTemplate::ActionListQelTestForm();
    if (!Installed() || !FdmSprzedazZakupy || !dmDokumentyKsiegowe())
        return;
    MigawkaFaktury m;
    TQelClientDataSet& h = dmDokumentyKsiegowe()->DokumentyKsiegowe;
    if (h.Active() && !h.IsEmpty()) {
        m.Firma = FieldInt(h, "FIRMA");
        m.Pacjent = FieldInt(h, "PACJENT");
    }
    m.TypRejestru = Typ;
    TQelClientDataSet& s = FdmSprzedazZakupy->SpecyfikacjaFaktury;
    m.JestSpecyfikacja = s.Active() && !s.IsEmpty();
    m.NowaSpecyfikacja = s.Active() && s.State() == TDataSetState::dsInsert;
    if (m.JestSpecyfikacja) {
        m.Automat = TrimmedText(s, "AUTOMAT");
        m.LpOryginalu = FieldInt(s, "LPORYGINALU");
        m.Netto = FieldDecimal(s, "NETTO");
        m.Vat = FieldDecimal(s, "VAT");
        m.Brutto = FieldDecimal(s, "BRUTTO");
        m.ERozliczenie = FieldInt(s, "EROZLICZENIE");
        m.Cennik = FieldInt(s, "CENNIK");
        m.PozycjaCennika = FieldInt(s, "POZYCJACENNIKA");
        m.WMagazynie = FieldInt(s, "WMAGAZYNIE");
    }
    m.DrukowanieParagonu = FDrukowanieParagonu;
    m.Kopiowanie = FKopiowanie;
    m.OstatniCennik = FOstatniCennik;
    m.OstatniaPozycjaCennika = FOstatniaPozycjaCennika;
    for (const auto& [stan, wartosc] : StanyFormyFaktury(m))
        SetFormState(stan, wartosc);
}

} // namespace qel

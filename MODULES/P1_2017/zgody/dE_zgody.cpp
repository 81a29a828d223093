#include "dE_zgody.h"
#include "QelFieldValues.h"

#include "OpisyMedyczne.h"
#include "PodmiotyNazwy.h"
#include "QelErrors.h"
#include "QelModuleWork.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dSystem.h"

namespace qel::p1 {

namespace {

const char* OpisRodzaju(std::int64_t rodzaj)
{
    switch (rodzaj) {
    case 1:
        return "informacji o stanie zdrowia";
    case 2:
        return "dokumentacji medycznej";
    case 3:
        return "dokumentacji w systemie P1";
    case 4:
        return "zgoda na świadczenie medyczne";
    }
    return "";
}

} // namespace

TdmE_zgody::TdmE_zgody(TdmSystem& system, P1Context context, UstawieniaKlientaZgodP1 ustawienia,
                       PrawoSlownikaZgod prawo)
    : system_(system), klient_(KlientZgodP1::Usluga::Zgody, std::move(context), std::move(ustawienia)),
      prawo_(std::move(prawo))
{
    const std::vector<TQelSqlProvider*> p = system_.NewProviders(3);
    std::copy(p.begin(), p.end(), providers_);
    Zgody.Name = "Zgody";
    Zgody.TableName = "ZGODY_PACJENTA";
    Zgody.SetProvider(providers_[0]);
    Zgody.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    Zgody.AddField("Opis", TFieldType::ftString, 50, TFieldKind::fkCalculated);
    Zgody.AddField("OsobaNazwImie", TFieldType::ftString, 80, TFieldKind::fkCalculated);
    Zgody.AddField("Dla_kogoNazwImie", TFieldType::ftString, 80, TFieldKind::fkCalculated);
    Zgody.AddField("OpisEtapu", TFieldType::ftString, 10, TFieldKind::fkCalculated);
    Zgody.AddField("Tytul", TFieldType::ftString, 100, TFieldKind::fkCalculated);
    Zgody.SetQelCalcDependency({"Opis=RODZAJ", "OsobaNazwImie=OSOBA", "Dla_kogoNazwImie=DLA_KOGO;RODZAJ",
                                "OpisEtapu=ETAP;RODZAJ", "Tytul=WNIOSEK;RODZAJ"});
    Zgody.OnCalcFields = [this](TQelFields& f) {
        const std::int64_t rodzaj = f.FieldByName("RODZAJ").AsInteger();
        f.FieldByName("Opis").SetAsString(OpisRodzaju(rodzaj));
        f.FieldByName("OsobaNazwImie").SetAsString(NazwaPodmiotuWZapytaniu(query_, "P", f.FieldByName("OSOBA").AsInteger()));
        f.FieldByName("Dla_kogoNazwImie")
            .SetAsString(NazwaPodmiotuWZapytaniu(query_, rodzaj <= 2 ? "C" : "P", f.FieldByName("DLA_KOGO").AsInteger()));
        f.FieldByName("OpisEtapu").SetAsString(rodzaj != 4 ? "" : f.FieldByName("ETAP").AsInteger() == 0 ? "WNIOSEK" : "WYNIK");
        f.FieldByName("Tytul").SetAsString(rodzaj == 4 ? TytulDokumentuZgody(f.FieldByName("WNIOSEK").AsString()) : "");
    };
    SlownikZgod.Name = "SlownikZgod";
    SlownikZgod.TableName = "SLOWNIK_ZGOD";
    SlownikZgod.SetProvider(providers_[1]);
    SlownikZgod.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    query_.Name = "ZgodyZapytanie";
    query_.SetProvider(providers_[2]);
    query_.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
}

TdmE_zgody::~TdmE_zgody()
{
    ReleaseModule(system_, {&Zgody, &SlownikZgod, &query_}, std::span<TQelSqlProvider*>(providers_));
}

std::int64_t TdmE_zgody::NowyKlucz()
{
    const std::int64_t k = FirstValue(query_, "SELECT KLUCZ FROM GET_UNIQUE_KEY_GEN").AsInteger();
    if (k <= 0)
        throw Error("Nie można nadać klucza");
    return k;
}

void TdmE_zgody::PrzygotujPodmiotyP1(bool adresat, bool pracownik)
{
    klient_.PrzygotujPodstawoweP1();
    DaneZadaniaZgod& d = klient_.Dane();
    d = {};
    if (dmPacjenci.Pacjenci == nullptr)
        throw Error(kBrakIdPacjenta);
    TP1_Pacjent pacjent(klient_.Context(), *dmPacjenci.Pacjenci, dmPacjenci.Memo, nullptr);
    pacjent.WywalBledy();
    d.pacjent = {pacjent.Extension(), pacjent.Root()};
    if (adresat) {
        try {
            if (dmOpiekun.Pacjenci != nullptr) {
                TP1_Pacjent op(klient_.Context(), *dmOpiekun.Pacjenci, dmOpiekun.Memo, nullptr);
                d.adresat = {op.Extension(), op.Root()};
            }
        } catch (const Error&) {
            d.adresat = {};
        }
    }
    if (pracownik) {
        try {
            TP1_LekarzPiel prac(klient_.Context());
            prac.PobierzDane(kluczPracownika_, grupaPracownika_, true);
            for (const std::string& b : prac.Bledy())
                InfoMessage(b);
            d.pracownik = {prac.Id_uzytkownika_ext(), prac.Id_uzytkownika_root()};
            d.zPracownikiem = true;
        } catch (const Error&) {
            d.zPracownikiem = false;
        }
    }
    d.podmiot = {klient_.Firma().Id_podmiotu_ext(), klient_.Firma().Id_podmiotu_root()};
    d.teraz = klient_.Teraz();
    if (d.pacjent.Pusty())
        throw Error(kBrakIdPacjenta);
    if (adresat && d.adresat.Pusty())
        throw Error(kBrakIdAdresata);
}

bool TdmE_zgody::Sprawdz(const char* operacja, int rodzaj, std::int64_t dlaKogo)
{
    std::unique_ptr<OdczytZgodyNaDostepResponse> r;
    try {
        ObslugaZgodPacjentaWS& ws = klient_.Zgody();
        if (rodzaj == 1)
            r = ws.odczytZgodyNaDostepDoInformacjiOStanieZdrowiaPacjenta();
        else if (rodzaj == 2)
            r = ws.odczytZgodyNaDostepDoDokumentacjiMedycznejPacjenta();
        else
            r = ws.odczytZgodyNaDostepDoDokumentacjiMedycznejPacjentaDlaPracownikaPodmiotu();
    } catch (const std::exception& e) {
        ostatniBlad_ = klient_.TekstBledu(e.what());
        return false;
    }
    (void)operacja;
    const WynikOdczytuZgodyP1& w = klient_.WynikOdczytu();
    wynikXML_ = w.wynikXML;
    wynik_ = w.wynik;
    naCzas_ = w.naCzas;
    ZgodyAppend();
    Zgody.FieldByName("RODZAJ").SetAsInteger(rodzaj);
    Zgody.FieldByName("DATA_AUT").SetAsDateTime(naCzas_);
    Zgody.FieldByName("STATUS").SetAsString(LeftChars(wynik_, 50));
    Zgody.FieldByName("DLA_KOGO").SetAsInteger(dlaKogo);
    Zgody.FieldByName("WYNIK").SetAsString(wynikXML_);
    ZgodyZapisz();
    return true;
}

bool TdmE_zgody::ZgodaNaInformacje()
{
    ostatniBlad_.clear();
    PrzygotujPodmiotyP1(true, false);
    return Sprawdz(kOpInformacje, 1, dmOpiekun.Pacjenci->FieldByName("KLUCZ").AsInteger());
}

bool TdmE_zgody::ZgodaNaDokumentacje()
{
    ostatniBlad_.clear();
    PrzygotujPodmiotyP1(true, false);
    return Sprawdz(kOpDokumentacja, 2, dmOpiekun.Pacjenci->FieldByName("KLUCZ").AsInteger());
}

bool TdmE_zgody::ZgodaNaP1(std::int64_t AKluczPrac, const std::string& AGrupaPrac)
{
    ostatniBlad_.clear();
    kluczPracownika_ = AKluczPrac;
    grupaPracownika_ = AGrupaPrac;
    PrzygotujPodmiotyP1(false, AKluczPrac > 0);
    return Sprawdz(kOpDokumentacjaP1, 3, AKluczPrac);
}

// --- documents for medical procedures -----------------------------------------------------------

void TdmE_zgody::UtworzDokZgody()
{
    PrzygotujPodmiotyP1(false, false);
    FZgodyNaSwiadMed = true;
    DokZgody_ = {};
    DokZgody_.DataWyst = klient_.Teraz();
    TP1_Pacjent pacjent(klient_.Context(), *dmPacjenci.Pacjenci, dmPacjenci.Memo, nullptr);
    DokZgody_.PacRoot = pacjent.Root();
    DokZgody_.PacExt = pacjent.Extension();
    DokZgody_.PacImie = Trim(pacjent.Imie1() + " " + pacjent.Imie2());
    DokZgody_.PacNazwisko = pacjent.Nazwisko();
    DokZgody_.PacDatUr = pacjent.DataUr();
    DokZgody_.OswTyp = "JEDNOKROTNY";
}

std::string TdmE_zgody::UtworzXMLZgody()
{
    DokZgody d = DokZgody_;
    if (!Trim(d.PacICD10).empty())
        d.PacICD10_opis = OpisICD10(query_, d.PacICD10);
    if (d.PracKlucz > 0 && d.PracDane.empty())
        d.PracDane = NazwaPodmiotuWZapytaniu(query_, "P", d.PracKlucz);
    const TP1_Firma& f = klient_.Firma();
    return p1::UtworzXMLZgody(d, {f.Id_podmiotu_root(), f.Id_podmiotu_ext(), f.Nazwa()},
                              PrzestrzenZgodyNaSwiadczenie(SciezkiZgodP1{}, kBazaPrzestrzeniP1), DateOf(klient_.Teraz()));
}

void TdmE_zgody::WierszDokumentu(const std::string& status, const std::string& numer)
{
    ZgodyAppend();
    Zgody.FieldByName("RODZAJ").SetAsInteger(4);
    Zgody.FieldByName("WNIOSEK").SetAsString(FDokZgody);
    Zgody.FieldByName("DLA_KOGO").SetAsInteger(DokZgody_.PracKlucz);
    Zgody.FieldByName("STATUS").SetAsString(status);
    if (!numer.empty())
        Zgody.FieldByName("NR_ZGODY").SetAsString(numer);
    ZgodyZapisz();
}

bool TdmE_zgody::ZapamietajDokZgodyNaSwiadczenie()
{
    ostatniBlad_.clear();
    // The party objects are built here too: the document may be saved without UtworzDokZgody.
    PrzygotujPodmiotyP1(false, false);
    FDokZgody = UtworzXMLZgody();
    WierszDokumentu("LOKALNA", "");
    return true;
}

bool TdmE_zgody::WyslijDokZgodyNaSwiadczenie()
{
    ostatniBlad_.clear();
    PrzygotujPodmiotyP1(false, false);
    FDokZgody = UtworzXMLZgody();
    klient_.Dane().dokumentZgody = FDokZgody;
    const auto r = klient_.Zgody().zapisZgodyNaSwiadczenieMedyczne();
    SprawdzWynikP1(r->wynik, wynik_, ostatniBlad_, true);
    FnumerZgody = r->numerZgody.numerZgody;
    WierszDokumentu("WYSTAWIONA", FnumerZgody);
    return true;
}

bool TdmE_zgody::WyszukajDokZgodyNaSwiadczenie()
{
    ostatniBlad_.clear();
    PrzygotujPodmiotyP1(false, false);
    klient_.Dane().numerZgody = FieldText(Zgody, "NR_ZGODY");
    const auto r = klient_.Zgody().wyszukiwanieZgodyNaSwiadczenieMedyczne();
    SprawdzWynikP1(r->wynik, wynik_, ostatniBlad_, true);
    if (r->wyniki.empty())
        return true;
    const auto& w = r->wyniki.front();
    const std::string status = EnumP1<StatusZgodyNaSwiadczenieMedyczneEnumMT>::Teksty(Usluga::ESkierowanie)
                                   .at(static_cast<std::size_t>(w.statusZgody));
    if (status != FieldText(Zgody, "STATUS")) {
        Zgody.Edit();
        Zgody.FieldByName("ETAP").SetAsInteger(1);
        Zgody.FieldByName("STATUS").SetAsString(status);
        if (w.dataAkceptacji && *w.dataAkceptacji > 0)
            Zgody.FieldByName("DATA_AUT").SetAsDateTime(*w.dataAkceptacji);
        ZgodyZapisz();
    }
    return true;
}

bool TdmE_zgody::PobierzDokZgodyNaSwiadczenie()
{
    ostatniBlad_.clear();
    PrzygotujPodmiotyP1(false, false);
    klient_.Dane().numerZgody = FieldText(Zgody, "NR_ZGODY");
    const auto r = klient_.Zgody().odczytZgodyNaSwiadczenieMedyczne();
    SprawdzWynikP1(r->wynik, wynik_, ostatniBlad_, true);
    return true;
}

// --- tables -------------------------------------------------------------------------------

void TdmE_zgody::ZgodyOtworz(const std::string& ATryb)
{
    std::string filtr;
    if (ATryb == "D")
        filtr = " AND rodzaj <= 2 ";
    else if (ATryb == "P")
        filtr = " AND rodzaj = 3 ";
    else if (ATryb == "S")
        filtr = " AND rodzaj = 4 ";
    const std::int64_t pacjent = dmPacjenci.Pacjenci ? dmPacjenci.Pacjenci->FieldByName("KLUCZ").AsInteger() : 0;
    Zgody.QuickExecSQL({"SELECT * FROM Zgody_pacjenta", "WHERE Pacjent = ? " + filtr, "ORDER BY Data_wn, Klucz"}, {},
                       {Variant(pacjent)});
    Zgody.Last();
}

void TdmE_zgody::ZgodyAppend()
{
    if (!Zgody.Active())
        ZgodyOtworz("");
    const std::int64_t klucz = NowyKlucz();
    Zgody.Append();
    Zgody.FieldByName("KLUCZ").SetAsInteger(klucz);
    Zgody.FieldByName("PACJENT").SetAsInteger(dmPacjenci.Pacjenci->FieldByName("KLUCZ").AsInteger());
    Zgody.FieldByName("DATA_WN").SetAsDateTime(klient_.Teraz());
    Zgody.FieldByName("ETAP").SetAsInteger(0);
    Zgody.FieldByName("OSOBA").SetAsInteger(klient_.Context().UserKey);
    Zgody.FieldByName("RODZAJ").SetAsInteger(0);
    Zgody.FieldByName("STATUS").SetAsString("");
    Zgody.FieldByName("BLAD").SetAsString("");
}

void TdmE_zgody::ZgodyZapisz()
{
    if (Zgody.State() != TDataSetState::dsEdit && Zgody.State() != TDataSetState::dsInsert)
        return;
    try {
        ModuleWork(system_, query_).Run([this] {
            Zgody.Post();
            Zgody.ApplyUpdates(0);
        });
    } catch (...) {
        Zgody.CancelUpdates();
        throw;
    }
    Zgody.MergeChangeLog();
}

void TdmE_zgody::ZgodyAnuluj()
{
    if (Zgody.State() == TDataSetState::dsEdit || Zgody.State() == TDataSetState::dsInsert)
        Zgody.Cancel();
}

void TdmE_zgody::ZgodyUsun()
{
    if (!Zgody.Active() || Zgody.IsEmpty())
        return;
    try {
        ModuleWork(system_, query_).Run([this] {
            Zgody.Delete();
            Zgody.ApplyUpdates(0);
        });
    } catch (...) {
        Zgody.CancelUpdates();
        throw;
    }
    Zgody.MergeChangeLog();
}

void TdmE_zgody::ZgodyWyczysc()
{
    if (Zgody.Active())
        Zgody.Close();
}

// --- templates ----------------------------------------------------------------------------

namespace {

// The template columns and the document fields of the same names.
struct PoleSzablonu {
    const char* kolumna;
    std::string DokZgody::*pole;
};
const PoleSzablonu kPolaSzablonu[] = {
    {"TYTUL", &DokZgody::Tytul},           {"PACROZPOZNANIE", &DokZgody::PacRozpoznanie},
    {"PACOPISZABIEGU", &DokZgody::PacOpisZabiegu}, {"PACTRESCZGODY", &DokZgody::PacTrescZgody},
    {"OSWTYP", &DokZgody::OswTyp},         {"OSWTRESC1", &DokZgody::OswTresc1},
    {"OSWTRESC2", &DokZgody::OswTresc2},   {"OSWTRESC3", &DokZgody::OswTresc3},
};

} // namespace

void TdmE_zgody::PrawoSlownika() const
{
    if (!prawo_ || !prawo_())
        throw Error(kBrakUprawnienSlownika);
}

void TdmE_zgody::SlownikZgodOtwarcie() { SlownikZgod.QuickExecSQL("SELECT * FROM SLOWNIK_ZGOD ORDER BY Tytul"); }

std::int64_t TdmE_zgody::SlownikZgodDopisz()
{
    PrawoSlownika();
    if (!SlownikZgod.Active())
        SlownikZgodOtwarcie();
    const std::int64_t klucz = NowyKlucz();
    SlownikZgod.Append();
    SlownikZgod.FieldByName("KLUCZ").SetAsInteger(klucz);
    // The record's text fields are never null: an empty one is copied as empty.
    for (const auto& p : kPolaSzablonu)
        SlownikZgod.FieldByName(p.kolumna).SetAsString(DokZgody_.*p.pole);
    try {
        ModuleWork(system_, query_).Run([this] {
            SlownikZgod.Post();
            SlownikZgod.ApplyUpdates(0);
        });
    } catch (...) {
        SlownikZgod.CancelUpdates();
        throw;
    }
    SlownikZgod.MergeChangeLog();
    return klucz;
}

void TdmE_zgody::SlownikZgodPobierz(std::int64_t AKlucz)
{
    if (!SlownikZgod.Active())
        SlownikZgodOtwarcie();
    if (!SlownikZgod.Locate("KLUCZ", {Variant(AKlucz)}))
        return;
    for (const auto& p : kPolaSzablonu)
        if (!SlownikZgod.FieldByName(p.kolumna).IsNull())
            DokZgody_.*p.pole = SlownikZgod.FieldByName(p.kolumna).AsString();
}

void TdmE_zgody::SlownikZgodAktualizuj(std::int64_t AKlucz)
{
    PrawoSlownika();
    if (!SlownikZgod.Active())
        SlownikZgodOtwarcie();
    if (!SlownikZgod.Locate("KLUCZ", {Variant(AKlucz)}))
        return;
    SlownikZgod.Edit();
    for (const auto& p : kPolaSzablonu)
        SlownikZgod.FieldByName(p.kolumna).SetAsString(DokZgody_.*p.pole);
    try {
        ModuleWork(system_, query_).Run([this] {
            SlownikZgod.Post();
            SlownikZgod.ApplyUpdates(0);
        });
    } catch (...) {
        SlownikZgod.CancelUpdates();
        throw;
    }
    SlownikZgod.MergeChangeLog();
}

void TdmE_zgody::SlownikZgodUsun(std::int64_t AKlucz)
{
    PrawoSlownika();
    if (!SlownikZgod.Active())
        SlownikZgodOtwarcie();
    if (!SlownikZgod.Locate("KLUCZ", {Variant(AKlucz)}))
        return;
    try {
        ModuleWork(system_, query_).Run([this] {
            SlownikZgod.Delete();
            SlownikZgod.ApplyUpdates(0);
        });
    } catch (...) {
        SlownikZgod.CancelUpdates();
        throw;
    }
    SlownikZgod.MergeChangeLog();
    for (const auto& p : kPolaSzablonu)
        (DokZgody_.*p.pole).clear();
}

void TdmE_zgody::SlownikZgodWyczysc()
{
    if (SlownikZgod.Active())
        SlownikZgod.Close();
}

} // namespace qel::p1

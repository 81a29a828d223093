// The eligibility periods of a stay: one row per day of an eWUŚ check, a
// statement lasting until the next answer, and the admission document for
// the days before the first answer; one-day eWUŚ periods for NFZ services
// given before admission. The plan is made in full before anything is
// written, so an error or a false result leaves the database and the
// datasets as they were.
#include "QelDates.h"
#include "QelErrors.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dSwiadczeniaPacjenta.h"
#include "dSystem.h"
#include "oDaneWizyty.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace qel {

namespace {

// Insurance checks before this day were not required for the whole stay.
TDateTime DataKontrolna() { return EncodeDate(2013, 2, 1); }

constexpr const char* kBrakOddzialu = "Brak danych o oddziale NFZ";
constexpr const char* kBrakKompletu = "Brak kompletu danych eWUŚ / oświadczeń";

std::string Pole(TQelClientDataSet& ds, const char* nazwa)
{
    DataSetField* f = ds.FindField(nazwa);
    return f && !f->IsNull() ? Trim(f->AsString()) : std::string();
}

bool WEdycji(const TQelClientDataSet& ds)
{
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}

struct Odpowiedz {
    TDateTime czas = 0;   // the answer's key together with the patient
    TDateTime dzien = 0;
    std::string test, dane, tytul, podstawa;
    Variant nrOsw;
};

// A period to write: from the stay's document (odpowiedz < 0) or from an answer.
struct Okres {
    int odpowiedz = -1;
    TDateTime poczatek = 0, koniec = 0;
};

struct Plan {
    std::vector<Okres> okresy;
    bool luki = false;
};

// Periods of the days P..K from the answers (days within the stay, in time
// order); nullopt when the stay ended before the control date and the
// answers do not cover it day by day.
std::optional<Plan> PlanujOkresy(TDateTime P, TDateTime K, bool udokumentowany, const std::vector<Odpowiedz>& odp,
                                 bool ZapiszCoJest)
{
    bool pokrycie = !odp.empty();
    if (K < DataKontrolna()) {
        if (pokrycie) {
            TDateTime D = P - 1, ostatni = 0;
            for (const Odpowiedz& o : odp) {
                if (D < o.dzien)
                    D += 1;
                if (o.dzien != D)
                    break;
                ostatni = o.dzien;
                if (D >= K)
                    break;
            }
            pokrycie = ostatni >= K;
        }
        if (!pokrycie)
            return std::nullopt;
    } else if (!pokrycie && !udokumentowany) {
        throw Error("Brak danych z e-WUŚ / oświadczeń");
    }

    Plan plan;
    std::size_t i = 0;
    TDateTime D = P - 1;
    TDateTime R = odp.empty() ? 0 : odp[0].dzien;
    if (udokumentowany && (odp.empty() || R > P)) {
        const TDateTime koniec = P < K && P < R ? R - 1 : K;
        plan.okresy.push_back({-1, P, koniec});
        D = koniec;
    }
    if (!pokrycie)
        return plan;
    while (D < K) {
        D += 1;
        if (D != R) {
            if (!ZapiszCoJest)
                throw Error(kBrakKompletu);
            plan.luki = true;
            continue;
        }
        const std::size_t biezaca = i;
        // The first answer of the day stands for the day.
        while (i < odp.size() && odp[i].dzien == R)
            ++i;
        const TDateTime nastepny = i < odp.size() ? odp[i].dzien : 0;
        Okres okres{static_cast<int>(biezaca), D, D};
        if (odp[biezaca].test != "11") {
            okres.koniec = nastepny > 0 ? nastepny - 1 : K;
            D = okres.koniec;
        }
        plan.okresy.push_back(okres);
        R = nastepny;
    }
    return plan;
}

void UstawTekst(TQelClientDataSet& ds, const char* pole, const std::string& wartosc)
{
    ds.FieldByName(pole).SetAsString(wartosc);
}

void UstawDzien(TQelClientDataSet& ds, const char* pole, TDateTime dzien)
{
    ds.FieldByName(pole).SetAsDateTime(DateOf(dzien));
}

// The insurance fields of a period from the stay's own document.
void OkresZDokumentuPobytu(TQelClientDataSet& u, TQelClientDataSet& pobyt)
{
    // The payer and branch the new row took from the patient are not the
    // stay's: the stay's document decides them.
    for (const char* pole : {"DOK_UBEZP_TYP_INSTYTUCJI", "DOK_UBEZP_ODDZIAL_NFZ"})
        u.FieldByName(pole).SetValue(Variant());
    for (int k = 0; k < u.FieldCount(); ++k) {
        DataSetField& f = u.Fields(k);
        if (f.FieldName().rfind("DOK_UBEZP_", 0) != 0 || f.Def().Kind != TFieldKind::fkData)
            continue;
        if (!f.IsNull() && !Trim(f.AsString()).empty())
            continue;
        DataSetField* z = pobyt.FindField(f.FieldName());
        if (z && !z->IsNull())
            f.SetValue(z->Value());
    }
    if (Pole(u, "DOK_UBEZP_TYTUL_UBEZP").empty())
        UstawTekst(u, "DOK_UBEZP_TYTUL_UBEZP", "U");
    if (Pole(u, "DOK_UBEZP_TYTUL_UBEZP") == "U" && Pole(u, "DOK_UBEZP_TYP_DOKUM").empty())
        UstawTekst(u, "DOK_UBEZP_TYP_DOKUM", "R");
}

// The stay record read for the run when the caller gave none and the stays
// module holds another stay (the module is left as it was).
class PobytOdczytany {
public:
    PobytOdczytany(TdmSystem& system, std::int64_t pobyt) : system_(system)
    {
        provider_ = system_.NewProvider();
        ds_.Name = "PobytUprawnien";
        ds_.SetProvider(provider_);
        ds_.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
        ds_.CommandText = "SELECT * FROM POBYTY WHERE KLUCZ = ?";
        ds_.Params = {Variant(pobyt)};
        try {
            ds_.Open();
        } catch (...) {
            system_.FreeProvider(provider_);
            throw;
        }
    }
    ~PobytOdczytany()
    {
        ds_.Close();
        system_.FreeProvider(provider_);
    }
    PobytOdczytany(const PobytOdczytany&) = delete;
    PobytOdczytany& operator=(const PobytOdczytany&) = delete;
    TQelClientDataSet& ds() { return ds_; }

private:
    TdmSystem& system_;
    TQelSqlProvider* provider_ = nullptr;
    TQelClientDataSet ds_;
};

// Puts the answers dataset back as the caller had it, without the filter.
class StanOdpowiedzi {
public:
    explicit StanOdpowiedzi(TdmPacjenci& pacjenci) : pacjenci_(pacjenci)
    {
        TQelClientDataSet& o = pacjenci_.Odpowiedzi_EWUS;
        otwarty_ = o.Active();
        if (otwarty_ && o.Params.size() == 1)
            pacjent_ = o.Params[0].AsInteger();
    }
    ~StanOdpowiedzi()
    {
        try {
            pacjenci_.FiltrowanieEwus(0, 0);
            TQelClientDataSet& o = pacjenci_.Odpowiedzi_EWUS;
            if (!o.Active())
                return;
            if (otwarty_ && pacjent_ > 0 && (zamknij || pacjent_ != biezacy))
                pacjenci_.OdpowiedziEwusOtworz(pacjent_);
            else if (!otwarty_ || zamknij)
                o.Close();
        } catch (...) {
            // The run's own outcome is what the caller hears about.
        }
    }
    StanOdpowiedzi(const StanOdpowiedzi&) = delete;
    StanOdpowiedzi& operator=(const StanOdpowiedzi&) = delete;
    std::int64_t biezacy = 0;
    bool zamknij = false;

private:
    TdmPacjenci& pacjenci_;
    bool otwarty_ = false;
    std::int64_t pacjent_ = 0;
};

void OdrzucZmiany(TQelClientDataSet& ds)
{
    if (WEdycji(ds))
        ds.Cancel();
    if (ds.Active() && ds.ChangeCount() > 0)
        ds.CancelUpdates();
}

} // namespace

bool TobjDaneWizyty::UtworzUprawnieniaPobytu(std::int64_t APobyt, std::int64_t AWizyta, TDateTime APrz_data,
                                             TDateTime AWyp_data, TdmSwiadczeniaPacjenta& AdmSwiadczeniaPacjenta,
                                             TQelClientDataSet* APlikPobytu, bool ZapiszCoJest)
{
    if (APobyt <= 0)
        return true;
    std::optional<PobytOdczytany> odczytany;
    const bool podany = APlikPobytu != nullptr;
    const bool biezacyModulu =
        !podany && FdmPobyty->Pobyty.Active() && FdmPobyty->KluczPobytu() == APobyt && !FdmPobyty->Pobyty.IsEmpty();
    if (!podany && !biezacyModulu) {
        odczytany.emplace(system_, APobyt);
        if (odczytany->ds().IsEmpty())
            throw Error("Brak pobytu : " + IntToStr(APobyt));
    }
    TQelClientDataSet& pobyt = podany ? *APlikPobytu : biezacyModulu ? FdmPobyty->Pobyty : odczytany->ds();

    const TDateTime P = DateOf(APrz_data), K = DateOf(AWyp_data);
    const bool nfz = Pole(pobyt, "DOK_UBEZP_TYP_INSTYTUCJI") == "N";
    const std::string oddzial = nfz ? Pole(pobyt, "DOK_UBEZP_ODDZIAL_NFZ") : std::string();
    if (nfz && oddzial.empty())
        throw Error(kBrakOddzialu);

    const bool szpital = FRodzajObiektu == "S";
    bool udokumentowany = false;
    if (szpital) {
        const std::string typ = Pole(pobyt, "DOK_UBEZP_TYP_DOKUM");
        const std::string tytul = Pole(pobyt, "DOK_UBEZP_TYTUL_UBEZP");
        if (!typ.empty())
            udokumentowany = typ != "O" && !(typ == "W" && tytul == "EL");
        else
            udokumentowany = (tytul.empty() || tytul == "U") && nfz && K < DataKontrolna();
        if (!nfz && !udokumentowany)
            throw Error("Błedny opis uprawnień przy przyjęciu do szpitala");
    }

    TQelClientDataSet& u = AdmSwiadczeniaPacjenta.Uprawnienia;
    AdmSwiadczeniaPacjenta.UprawnieniaOtworz(APobyt, AWizyta);
    const bool zamknijOkresy = !podany && !biezacyModulu;
    struct ZamknijOkresy {
        TdmSwiadczeniaPacjenta& dm;
        bool zamknij;
        ~ZamknijOkresy()
        {
            if (zamknij)
                dm.UprawnieniaWyczysc();
        }
    } zamykanieOkresow{AdmSwiadczeniaPacjenta, zamknijOkresy};
    if (!u.IsEmpty())
        throw Error("Uprawnienia dla pobytu już wygenerowano");

    std::vector<Odpowiedz> odpowiedzi;
    Plan plan;
    TdmPacjenci& pacjenci = *FdmPacjenci;
    const std::int64_t pacjent = pobyt.FieldByName("PACJENT").AsInteger();
    std::optional<StanOdpowiedzi> stanOdpowiedzi;
    if (szpital && !nfz) {
        plan.okresy.push_back({-1, P, K});
    } else {
        // Only the stay's patient's answers count, in time order, whoever
        // opened the dataset and on whichever patient.
        stanOdpowiedzi.emplace(pacjenci);
        stanOdpowiedzi->biezacy = pacjent;
        stanOdpowiedzi->zamknij = zamknijOkresy;
        pacjenci.OdpowiedziEwusOtworz(pacjent);
        pacjenci.FiltrowanieEwus(P, K);
        TQelClientDataSet& o = pacjenci.Odpowiedzi_EWUS;
        if (K >= P) {
            for (o.First(); !o.Eof(); o.Next()) {
                Odpowiedz a;
                a.czas = o.FieldByName("DATA_CWU").AsDateTime();
                a.dzien = DateOf(a.czas);
                a.test = Pole(o, "TEST_CWU");
                a.dane = o.FieldByName("DANE").AsString();
                a.tytul = Pole(o, "DOK_UBEZP_TYTUL_UBEZP");
                a.podstawa = Pole(o, "DOK_UBEZP_OSW_PDST");
                a.nrOsw = o.FieldByName("NR_OSW").Value();
                odpowiedzi.push_back(std::move(a));
            }
        }
        std::optional<Plan> p = PlanujOkresy(P, K, udokumentowany, odpowiedzi, ZapiszCoJest);
        if (!p)
            return false;
        plan = std::move(*p);
    }
    if (plan.okresy.empty())
        return true;

    TQelClientDataSet& o = pacjenci.Odpowiedzi_EWUS;
    try {
        system_.RunTransaction([&] {
            for (const Okres& okres : plan.okresy) {
                AdmSwiadczeniaPacjenta.UprawnieniaAppend();
                u.FieldByName("POBYT").SetAsInteger(APobyt);
                u.FieldByName("WIZYTA").SetAsInteger(AWizyta);
                u.FieldByName("IDENT").SetAsInteger(0);
                UstawDzien(u, "DOK_UBEZP_POCZATEK", okres.poczatek);
                UstawDzien(u, "DOK_UBEZP_KONIEC", okres.koniec);
                if (okres.odpowiedz < 0) {
                    OkresZDokumentuPobytu(u, pobyt);
                } else {
                    const Odpowiedz& a = odpowiedzi[static_cast<std::size_t>(okres.odpowiedz)];
                    UstawTekst(u, "DOK_UBEZP_TYP_INSTYTUCJI", "N");
                    u.FieldByName("DOK_UBEZP_ODDZIAL_NFZ").SetValue(oddzial.empty() ? Variant() : Variant(oddzial));
                    if (a.test == "11") {
                        UstawTekst(u, "DOK_UBEZP_TYP_DOKUM", "W");
                        UstawTekst(u, "DOK_UBEZP_TYTUL_UBEZP", "EL");
                        UstawTekst(u, "DOK_UBEZP_NUMER", Ewus_numer_Z_XML(a.dane));
                    } else {
                        UstawTekst(u, "DOK_UBEZP_TYP_DOKUM", "O");
                        UstawTekst(u, "DOK_UBEZP_OSW_TYP", a.test == "OSO" ? "O" : "P");
                        UstawTekst(u, "DOK_UBEZP_TYTUL_UBEZP", a.tytul);
                        UstawTekst(u, "DOK_UBEZP_OSW_PDST", a.podstawa);
                        u.FieldByName("DOK_UBEZP_NUMER")
                            .SetValue(a.nrOsw.IsNull() ? Variant() : Variant(a.nrOsw.AsString()));
                    }
                    UstawDzien(u, "DOK_UBEZP_DATA_WYST", okres.poczatek);
                }
                const std::int64_t klucz = u.FieldByName("KLUCZ").AsInteger();
                u.Post();
                // Each period takes its number from the rows already written.
                u.ApplyUpdates(0);
                if (okres.odpowiedz >= 0 && odpowiedzi[static_cast<std::size_t>(okres.odpowiedz)].test == "11") {
                    const TDateTime czas = odpowiedzi[static_cast<std::size_t>(okres.odpowiedz)].czas;
                    if (!o.Locate("DATA_CWU", {Variant::FromDateTime(czas)}))
                        throw Error("Brak odpowiedzi eWUŚ z " + FormatDateTime("yyyy-mm-dd hh:nn:ss", czas));
                    o.Edit();
                    o.FieldByName("NR_OSW").SetAsInteger(klucz);
                    o.Post();
                }
            }
            if (o.Active())
                o.ApplyUpdates(0);
        });
    } catch (...) {
        OdrzucZmiany(u);
        OdrzucZmiany(o);
        try {
            // Rows written before the failure have left the change logs;
            // the rollback took them, so the datasets are read again (or
            // closed while the caller's transaction is still to end).
            if (system_.WriteTransactionOpen()) {
                u.Close();
                o.Close();
            } else {
                AdmSwiadczeniaPacjenta.UprawnieniaOtworz(APobyt, AWizyta);
                if (o.Active())
                    pacjenci.OdpowiedziEwusOtworz(pacjent);
            }
        } catch (...) {
            // The failure of the run is what the caller hears about.
        }
        throw;
    }
    u.MergeChangeLog();
    if (o.Active())
        o.MergeChangeLog();
    if (plan.luki)
        InfoMessage(std::string("UWAGA") + kMessageLineBreak + kMessageLineBreak + kBrakKompletu);
    return true;
}

bool TobjDaneWizyty::UtworzUprawnieniaZeSwiadczen(std::int64_t APacjent, std::int64_t APobyt, std::int64_t AWizyta,
                                                  TDateTime APrz_data, TdmSwiadczeniaPacjenta& AdmSwiadczeniaPacjenta)
{
    const TDateTime przyjecie = DateOf(APrz_data);
    struct Usluga {
        TDateTime od, doDnia;
    };
    std::vector<Usluga> uslugi;
    TQelClientDataSet& q = Zapytanie();
    q.QuickExecSQL("SELECT DATA_OD, DATA_DO FROM SWIADCZENIA_PACJENTA WHERE POBYT = ? AND DATA_OD < ? "
                   "AND DOKASY = 'T' AND (BLOKADANFZ IS NULL OR BLOKADANFZ <> 'T') "
                   "AND (ANULOWANO IS NULL OR ANULOWANO <> 'T') ORDER BY DATA_OD",
                   {}, {Variant(APobyt), Variant::FromDateTime(przyjecie)});
    for (q.First(); !q.Eof(); q.Next()) {
        const TDateTime od = DateOf(q.FieldByName("DATA_OD").AsDateTime());
        // The day before admission at the latest.
        TDateTime doDnia = przyjecie - 1;
        if (!q.FieldByName("DATA_DO").IsNull())
            doDnia = std::min(doDnia, DateOf(q.FieldByName("DATA_DO").AsDateTime()));
        uslugi.push_back({od, doDnia});
    }
    q.Close();
    if (uslugi.empty())
        return true;

    const std::string oddzial =
        Trim(Wartosc("SELECT DOK_UBEZP_ODDZIAL_NFZ FROM POBYTY WHERE KLUCZ = ?", {Variant(APobyt)}).AsString());
    if (oddzial.empty())
        throw Error(kBrakOddzialu);

    TQelClientDataSet& u = AdmSwiadczeniaPacjenta.Uprawnienia;
    AdmSwiadczeniaPacjenta.UprawnieniaOtworz(APobyt, AWizyta);
    std::vector<TDateTime> zajete;
    for (u.First(); !u.Eof(); u.Next())
        if (!u.FieldByName("DOK_UBEZP_POCZATEK").IsNull())
            zajete.push_back(DateOf(u.FieldByName("DOK_UBEZP_POCZATEK").AsDateTime()));

    struct Dzien {
        TDateTime dzien;
        std::string numer;
    };
    std::vector<Dzien> nowe;
    int potrzebne = 0, znalezione = 0;
    for (const Usluga& s : uslugi) {
        for (TDateTime d = s.od; d <= s.doDnia; d += 1) {
            ++potrzebne;
            q.QuickExecSQL("SELECT DANE FROM ODPOWIEDZI_EWUS WHERE PACJENT = ? AND TEST_CWU = '11' AND DATA_CWU >= ? "
                           "AND DATA_CWU < ? ORDER BY DATA_CWU",
                           {}, {Variant(APacjent), Variant::FromDateTime(d), Variant::FromDateTime(d + 1)});
            if (!q.IsEmpty()) {
                ++znalezione;
                if (std::find(zajete.begin(), zajete.end(), d) == zajete.end()) {
                    zajete.push_back(d);
                    nowe.push_back({d, Ewus_numer_Z_XML(q.FieldByName("DANE").AsString())});
                }
            }
            q.Close();
        }
    }
    // A day without a check fails the whole run: nothing is kept.
    if (znalezione < potrzebne)
        return false;
    if (nowe.empty())
        return true;

    try {
        system_.RunTransaction([&] {
            for (const Dzien& n : nowe) {
                AdmSwiadczeniaPacjenta.UprawnieniaAppend();
                u.FieldByName("POBYT").SetAsInteger(APobyt);
                u.FieldByName("WIZYTA").SetAsInteger(AWizyta);
                u.FieldByName("IDENT").SetAsInteger(0);
                UstawTekst(u, "DOK_UBEZP_TYP_INSTYTUCJI", "N");
                UstawTekst(u, "DOK_UBEZP_ODDZIAL_NFZ", oddzial);
                UstawTekst(u, "DOK_UBEZP_TYP_DOKUM", "W");
                UstawTekst(u, "DOK_UBEZP_TYTUL_UBEZP", "EL");
                UstawTekst(u, "DOK_UBEZP_NUMER", n.numer);
                UstawDzien(u, "DOK_UBEZP_DATA_WYST", n.dzien);
                UstawDzien(u, "DOK_UBEZP_POCZATEK", n.dzien);
                UstawDzien(u, "DOK_UBEZP_KONIEC", n.dzien);
                // The number continues after the highest of the stay's
                // periods, drawn when the row is written.
                u.Post();
                u.ApplyUpdates(0);
            }
        });
    } catch (...) {
        OdrzucZmiany(u);
        try {
            if (system_.WriteTransactionOpen())
                u.Close();
            else
                AdmSwiadczeniaPacjenta.UprawnieniaOtworz(APobyt, AWizyta);
        } catch (...) {
            // The failure of the run is what the caller hears about.
        }
        throw;
    }
    u.MergeChangeLog();
    return true;
}

} // namespace qel

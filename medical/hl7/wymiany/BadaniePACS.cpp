/*
 * Links a procedure record in HISTORIA with the PACS exchange named by its TYPPACS section. The
 * section's "Typ" selects one of three exchange objects, which WymianaPACS creates and installs on
 * first need. RejestrujBadaniePACS and WyslijOpisPACS load the record with CzytajBadaniePACS, send
 * it through that exchange and return the new stage, which they do not store themselves.
 * BiezacyPACS keeps one section selected at a time, together with the Agfa viewer link, and must
 * release it before another is chosen.
 */
#include "BadaniePACS.h"

#include "QelCodePages.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelParamList.h"
#include "OpisyMedyczne.h"
#include "QelText.h"
#include "dSystem.h"
#include "fAgfa.h"
#include "fAgfaHL7.h"
#include "fPixelHL7.h"
#include "fVuvidirHL7.h"

#include <algorithm>

namespace qel::hl7 {

namespace {

constexpr const char* kBrakObslugi = "Brak obsługi HL7 na tym komputerze";

// One query of the database for one reading.
class Zapytanie {
public:
    explicit Zapytanie(TdmSystem& system) : system_(system)
    {
        provider_ = system_.NewProvider();
        query.Name = "BadaniePACS";
        query.SetProvider(provider_);
    }
    // Releases the query and provider on every way out, including the error thrown for a missing
    // record; copying is disabled so that this happens once.
    ~Zapytanie() { ReleaseModule(system_, {&query}, {&provider_}); }
    Zapytanie(const Zapytanie&) = delete;
    Zapytanie& operator=(const Zapytanie&) = delete;
    std::string Tekst(const char* pole) { return Trim(TranslateDOS852(query.FieldByName(pole).AsString(), false)); }
    TDateTime Data(const char* pole)
    {
        DataSetField& f = query.FieldByName(pole);
        // A null date becomes 0, so columns from a LEFT JOIN that found nothing read as no date.
        return f.IsNull() ? TDateTime(0) : f.AsDateTime();
    }

    TQelClientDataSet query;

private:
    TdmSystem& system_;
    TQelSqlProvider* provider_ = nullptr;
};

std::vector<std::string> LinieOpisu(const std::string& uwagi)
{
    std::string tekst;
    for (char c : uwagi)
        if (c != '\r')
            tekst += c;
    std::vector<std::string> linie = SplitString(tekst, "\n");
    // Only empty lines at the end are dropped; those between paragraphs stay. "A\r\n\r\nB\r\n"
    // gives "A", "" and "B".
    while (!linie.empty() && linie.back().empty())
        linie.pop_back();
    return linie;
}

WymianaNaZadanie* WymianaRodzaju(const std::string& typ)
{
    return typ == "AGFA"    ? &frmAgfaHL7()
           : typ == "PIXEL" ? &frmPixelHL7()
           : typ == "ALTRS" ? &frmVuvidirHL7()
                            : nullptr;
}

} // namespace

std::string RodzajPACS(const TQelParamList& definicje, const std::string& sekcja)
{
    // The type is trimmed and put in upper case, so " agfa" in the definitions matches "AGFA". An
    // empty section gives an empty type, which matches no exchange.
    return sekcja.empty() ? std::string() : UpperCase(Trim(definicje.ReadAsString(sekcja, "Typ")));
}

// Null means the section names no known type. A non-null result may still have no working exchange
// behind it, so callers test JestWymianaHL7 before sending.
WymianaNaZadanie* WymianaPACS(const TQelParamList& definicje, const std::string& sekcja)
{
    const std::string typ = RodzajPACS(definicje, sekcja);
    WymianaNaZadanie* wymiana = WymianaRodzaju(typ);
    if (!wymiana)
        return nullptr;
    // Runs only until the exchange is installed. After that `definicje` and `sekcja` are no longer
    // read here, so another section of the same type takes effect only once the exchange has been
    // released.
    if (!wymiana->Wymiana() || !wymiana->Wymiana()->FZainstalowana) {
        if (!wymiana->UtworzWymianeHL7(nullptr, nullptr))
            return wymiana;
        if (typ == "AGFA")
            AgfaHL7()->InstalacjaHL7(definicje, sekcja);
        else if (typ == "PIXEL")
            PixelHL7()->InstalacjaHL7(definicje, sekcja);
        else
            VuvidirHL7()->InstalacjaHL7(definicje, sekcja);
    }
    return wymiana;
}

TDateTime PoczatekOkresuBadan(TDateTime dzis)
{
    // The inner cast drops the time of day. Going back 15 days before taking the month keeps the
    // previous month in the period through the 15th: 10 March gives 23 February and so 1 February,
    // while 20 March gives 5 March and so 1 March.
    return FirstDayOfMonth(static_cast<TDateTime>(static_cast<long long>(dzis)) - 15);
}

void BiezacyPACS::Wybierz(const TQelParamList& definicje, const std::string& sekcja)
{
    // Choosing the section already in use changes nothing; an empty section only releases the
    // current one.
    if (!sekcja_.empty() && sekcja_ != sekcja)
        Zwolnij();
    if (!sekcja_.empty() || sekcja.empty())
        return;
    // Section and type are stored before the exchange is made, so Zwolnij knows what to release
    // even if a later step throws.
    sekcja_ = sekcja;
    rodzaj_ = RodzajPACS(definicje, sekcja);
    WymianaPACS(definicje, sekcja);
    if (rodzaj_ == "AGFA" && TfrmAgfa::AgfaDostepna() && TfrmAgfa::Agfa()) {
        przegladarka_ = std::make_unique<LaczeAgfyPACS>(*TfrmAgfa::Agfa(), logowanie_);
        // The shared pointer does not own the link; przegladarka_ does, and Zwolnij clears the
        // pointer before destroying the object.
        LaczeAgfy() = przegladarka_.get();
    }
}

void BiezacyPACS::Zwolnij()
{
    if (przegladarka_) {
        // The shared pointer is cleared only if it still points to this object's link, so one set
        // by someone else is kept. Logging out must come before reset, as it needs the live
        // object.
        if (LaczeAgfy() == przegladarka_.get())
            LaczeAgfy() = nullptr;
        przegladarka_->Wyloguj();
        przegladarka_.reset();
    }
    // With an empty rodzaj_ no exchange is found, so a call with nothing selected does no more
    // than clear empty fields.
    if (WymianaNaZadanie* wymiana = WymianaRodzaju(rodzaj_))
        wymiana->ZwolnijWymianeHL7();
    sekcja_.clear();
    rodzaj_.clear();
}

// Loads everything a message needs in one statement. The patient is joined with an inner JOIN, so
// a record without one counts as missing and throws; procedure, performer, order, institution and
// ordering doctor are LEFT JOINs and may be absent.
BadaniePACS CzytajBadaniePACS(TdmSystem& system, std::int64_t historia)
{
    Zapytanie z(system);
    TQelClientDataSet& q = z.query;
    q.QuickExecSQL("SELECT H.KLUCZ, H.PACJENT, H.PROCEDURA, H.DATA, H.ZMIENIANO, H.UWAGI, H.TYPPACS, P.MKPM, "
                   "P.SYMBOL AS SYMBOLPROCEDURY, P.NAZWA AS NAZWAPROCEDURY, O.SYMBOL AS WYK_SYMBOL, O.IMIE AS WYK_IMIE, "
                   "O.NAZWISKO AS WYK_NAZWISKO, ZL.DATA AS ZLC_DATA, ZL.CHOROBA, ZL.UWAGI AS ZLC_UWAGI, ZL.ZLC_OSOBA, "
                   "Z.IDENT AS ZLC_IDENT, Z.NAZWA AS ZLC_NAZWA, OZ.SYMBOL AS ZLC_SYMBOL, OZ.IMIE AS ZLC_IMIE, "
                   "OZ.NAZWISKO AS ZLC_NAZWISKO, PA.PESEL, PA.IMIE, PA.NAZWISKO, PA.PLEC, PA.DATAURODZENIA, "
                   "PA.ADRULICA, PA.ADRDOM, PA.ADRLOKAL, PA.ADRMIEJSCOWOSC, PA.ADRKODPOCZTOWY, PA.ADRTELEFON "
                   "FROM HISTORIA H JOIN PACJENCI PA ON PA.KLUCZ = H.PACJENT "
                   "LEFT JOIN PROCEDURY P ON P.KLUCZ = H.PROCEDURA LEFT JOIN OSOBY O ON O.KLUCZ = H.OSOBA "
                   "LEFT JOIN ZLECENIA ZL ON ZL.KLUCZ = H.ZLECENIE LEFT JOIN ZAKLADY Z ON Z.KLUCZ = ZL.ZLC_ZAKLAD "
                   "LEFT JOIN OSOBY OZ ON OZ.KLUCZ = ZL.ZLC_OSOBA WHERE H.KLUCZ = ?",
                   {}, {Variant(historia)});
    if (q.IsEmpty()) {
        q.Close();
        throw Error("Brak danych procedury");
    }
    BadaniePACS b;
    b.typPacs = z.Tekst("TYPPACS");
    PacjentHL7& p = b.pacjent;
    p.klucz = q.FieldByName("PACJENT").AsInteger();
    p.pesel = z.Tekst("PESEL");
    p.imie = z.Tekst("IMIE");
    p.nazwisko = z.Tekst("NAZWISKO");
    p.plec = z.Tekst("PLEC");
    p.dataUrodzenia = z.Data("DATAURODZENIA");
    p.AdrUlica = z.Tekst("ADRULICA");
    p.AdrDom = z.Tekst("ADRDOM");
    p.AdrLokal = z.Tekst("ADRLOKAL");
    p.AdrMiejscowosc = z.Tekst("ADRMIEJSCOWOSC");
    p.AdrKodPocztowy = z.Tekst("ADRKODPOCZTOWY");
    p.AdrTelefon = z.Tekst("ADRTELEFON");
    ZlecenieBadaniaHL7& zl = b.zlecenie;
    // The record's own key serves as the study number, and a reply is matched to its row by the
    // same kind of key.
    zl.dicom_nr = std::to_string(historia);
    zl.procedura = q.FieldByName("PROCEDURA").IsNull() ? 0 : q.FieldByName("PROCEDURA").AsInteger();
    b.mkpm = z.Tekst("MKPM");
    zl.icd = z.Tekst("SYMBOLPROCEDURY");
    // A procedure without a symbol is sent under its MKPM code.
    if (zl.icd.empty())
        zl.icd = b.mkpm;
    zl.nazwaProc = z.Tekst("NAZWAPROCEDURY");
    zl.dataProc = z.Data("DATA");
    zl.dataZlec = z.Data("ZLC_DATA");
    zl.id_zak = z.Tekst("ZLC_IDENT");
    zl.ZakladZlecajacy = z.Tekst("ZLC_NAZWA");
    zl.lek_id = q.FieldByName("ZLC_OSOBA").IsNull() ? std::string() : std::to_string(q.FieldByName("ZLC_OSOBA").AsInteger());
    zl.lek_symbol = z.Tekst("ZLC_SYMBOL");
    zl.lek_imie = z.Tekst("ZLC_IMIE");
    zl.lek_nazwisko = z.Tekst("ZLC_NAZWISKO");
    zl.ICD10 = z.Tekst("CHOROBA");
    zl.uwagi = z.Tekst("ZLC_UWAGI");
    b.wyk_symbol = z.Tekst("WYK_SYMBOL");
    b.wyk_imie = z.Tekst("WYK_IMIE");
    b.wyk_nazwisko = z.Tekst("WYK_NAZWISKO");
    // The report date is the later of the procedure date and the last change. A null counts as 0,
    // so whichever date exists wins.
    b.opisData = std::max(zl.dataProc, z.Data("ZMIENIANO"));
    // UWAGI is read without trimming, which keeps the indent of the first line, and it must be
    // read before Close. The query is closed because OpisICD10 uses the same dataset.
    const std::string uwagi = TranslateDOS852(q.FieldByName("UWAGI").AsString(), false);
    q.Close();
    if (!zl.ICD10.empty())
        zl.ICDOpis = OpisICD10(q, zl.ICD10);
    b.opis = LinieOpisu(uwagi);
    return b;
}

// A patient is new to a PACS section when no procedure record of theirs with that TYPPACS has a
// stage other than blank or "N". The record being registered counts too if it already has such a
// stage.
bool NowyPacjentPACS(TdmSystem& system, std::int64_t pacjent, const std::string& typPacs)
{
    Zapytanie z(system);
    const Variant n = FirstValue(z.query,
                                 "SELECT COUNT(*) FROM HISTORIA WHERE PACJENT = ? AND PROCEDURA > 0 AND TYPPACS = ? "
                                 "AND ETAPPACS IS NOT NULL AND TRIM(ETAPPACS) <> '' AND ETAPPACS <> 'N'",
                                 {Variant(pacjent), Variant(typPacs)});
    return n.IsNull() || n.AsInteger() == 0;
}

std::string RejestrujBadaniePACS(TdmSystem& system, const TQelParamList& definicje, std::int64_t historia)
{
    const BadaniePACS b = CzytajBadaniePACS(system, historia);
    const std::string typ = RodzajPACS(definicje, b.typPacs);
    WymianaNaZadanie* wymiana = WymianaPACS(definicje, b.typPacs);
    // An empty result means the record belongs to no known PACS and nothing was sent. A known type
    // whose exchange is not working on this computer is an error instead.
    if (!wymiana)
        return {};
    if (!wymiana->JestWymianaHL7())
        throw Error(kBrakObslugi);
    const PacjentHL7& p = b.pacjent;
    const ZlecenieBadaniaHL7& zl = b.zlecenie;
    if (typ == "AGFA") {
        TfrmAgfaHL7* agfa = AgfaHL7();
        // Agfa gets two messages, first the patient and then the study; `nowy` is worked out
        // before either is sent.
        const bool nowy = NowyPacjentPACS(system, p.klucz, b.typPacs);
        agfa->PacjentDoAgfa(p.klucz, p.pesel, p.imie, p.nazwisko, p.plec, p.dataUrodzenia, nowy);
        agfa->RejestracjaBadania(p.klucz, p.pesel, p.imie, p.nazwisko, p.plec, p.dataUrodzenia, zl.dicom_nr,
                                 zl.procedura, b.mkpm, zl.nazwaProc, zl.dataProc, zl.ZakladZlecajacy, zl.lek_symbol,
                                 zl.lek_imie, zl.lek_nazwisko);
    } else if (typ == "PIXEL") {
        PixelHL7()->RejestracjaBadaniaPixel(p, zl);
    } else {
        // Only "ALTRS" can get here, since an unknown type has already returned above. A fourth
        // type would need its own branch here and in WymianaPACS.
        VuvidirHL7()->RejestracjaBadaniaVuvidir(p, zl);
    }
    return "Z";
}

std::string WyslijOpisPACS(TdmSystem& system, const TQelParamList& definicje, std::int64_t historia, bool zatwierdz)
{
    const BadaniePACS b = CzytajBadaniePACS(system, historia);
    // The type is checked before WymianaPACS is called, so a record of another PACS returns empty
    // without its exchange being created or installed.
    if (RodzajPACS(definicje, b.typPacs) != "AGFA")
        return {};
    WymianaNaZadanie* wymiana = WymianaPACS(definicje, b.typPacs);
    if (!wymiana || !wymiana->JestWymianaHL7())
        throw Error(kBrakObslugi);
    const PacjentHL7& p = b.pacjent;
    const ZlecenieBadaniaHL7& zl = b.zlecenie;
    AgfaHL7()->OpisDoAgfa(p.klucz, p.pesel, p.imie, p.nazwisko, p.plec, p.dataUrodzenia, zl.dicom_nr, zl.procedura,
                          b.mkpm, zl.nazwaProc, zl.dataProc, b.opis, zatwierdz, zl.ZakladZlecajacy, zl.lek_symbol,
                          zl.lek_imie, zl.lek_nazwisko, b.wyk_symbol, b.wyk_imie, b.wyk_nazwisko, b.opisData);
    // Reached only if sending did not throw; the stage is "R" for an approved report and "D"
    // otherwise.
    return zatwierdz ? "R" : "D";
}

} // namespace qel::hl7

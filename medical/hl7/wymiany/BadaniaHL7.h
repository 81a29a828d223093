#pragma once
// What the three imaging exchanges share beyond the message files: the
// patient and order data their messages carry, the text forms of the
// values (plain Latin, ISO 8859-2, UTF-8), the study rows they change (the
// one shown in the procedures form through its history module, any other by
// statements of their own) and the rules of the status a peer sends back.
#include "WymianaHL7.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QelClientDataSet.h"
#include "QelDateTime.h"

namespace qel {
class TdmHistoria;
class TdmSystem;
class TQelSqlProvider;
}

namespace qel::hl7 {

// The patient as the messages name them (texts UTF-8).
struct PacjentHL7 {
    std::int64_t klucz = 0;
    std::string pesel, imie, nazwisko, plec;
    TDateTime dataUrodzenia = 0;
    std::string AdrUlica, AdrDom, AdrLokal, AdrMiejscowosc, AdrKodPocztowy, AdrTelefon;
    std::string KasaChorych;   // the NFZ branch
};
// The patient of the current row of a patients dataset (columns KLUCZ,
// PESEL, IMIE, NAZWISKO, DATAURODZENIA, PLEC, ADRULICA, ADRDOM, ADRLOKAL,
// ADRMIEJSCOWOSC, ADRKODPOCZTOWY, ADRTELEFON, KASACHORYCH; missing ones empty).
PacjentHL7 PacjentZDanych(TQelClientDataSet& pacjenci);

// The study order of the RIS exchanges.
struct ZlecenieBadaniaHL7 {
    std::string dicom_nr;        // the study number: the procedure record's key
    std::int64_t procedura = 0;  // accepted, not written
    std::string icd, nazwaProc;
    TDateTime dataProc = 0, dataZlec = 0;
    std::string id_zak, ZakladZlecajacy;
    std::string lek_id, lek_symbol, lek_imie, lek_nazwisko;
    std::string ICD10, ICDOpis;
    std::string uwagi;           // lines
};

// Text forms of a value written into a file. Values are texts of the
// program (UTF-8); the separators and the escape character inside them are
// escaped, line breaks become "\.br\".
std::string TekstHL7(const std::string& tekst);
// ISO 8859-2 bytes (a character the page lacks becomes "?").
std::string IsoHL7(const std::string& tekst);
// Polish letters to plain Latin ones, in ISO 8859-2 bytes.
std::string LacinskieHL7(const std::string& tekst);
// The program's text of bytes read: ISO 8859-2, or UTF-8 (a byte that is
// not valid UTF-8 becomes "?").
std::string ZIsoHL7(const std::string& bajty);
std::string ZUtf8HL7(const std::string& bajty);
// The lines of a note trimmed, blank ones left out, each in `forma` and
// joined with "\.br\".
std::string LinieNotatkiHL7(const std::string& uwagi, const std::function<std::string(const std::string&)>& forma);

// "K" is sent as "F"; any other stored value unchanged.
std::string PlecDoHL7(const std::string& plec);

// A study's change as a reader applies it.
struct ZmianaBadaniaHL7 {
    std::string etap;
    // With the result: the report into UWAGI and the parameter text DANE
    // (the image address in it).
    bool zWynikiem = false;
    std::string uwagi, dane;
};

// The studies of the procedures form: the loop's view, the current row's
// stage and parameter text, and the change saved through the form's module.
class WidokProcedurHL7 : public WidokBadanHL7 {
public:
    virtual std::string Etap() const = 0;
    virtual std::string Dane() const = 0;
    virtual void Zmien(const ZmianaBadaniaHL7& zmiana) = 0;
};

// The view over the history module of the procedures form: the current
// entry of Historia; a change is edited, set and saved (HistoriaZapisz)
// with the module's PACS handling on, taken back when the save fails.
class WidokHistoriiHL7 : public WidokProcedurHL7 {
public:
    explicit WidokHistoriiHL7(TdmHistoria& historia) : historia_(historia) {}
    bool BiezacyKlucz(std::int64_t& klucz) const override;
    bool Znajdz(std::int64_t klucz) override;
    void UstawObslugePACS(bool wlaczona) override;
    std::string Etap() const override;
    std::string Dane() const override;
    void Zmien(const ZmianaBadaniaHL7& zmiana) override;

private:
    TdmHistoria& historia_;
};

// A study's row that is not shown, read and changed by statements with
// the patient and the key as parameters.
class BadaniaBazyHL7 {
public:
    explicit BadaniaBazyHL7(TdmSystem& system);
    ~BadaniaBazyHL7();
    BadaniaBazyHL7(const BadaniaBazyHL7&) = delete;
    BadaniaBazyHL7& operator=(const BadaniaBazyHL7&) = delete;

    struct Wiersz {
        std::string etap, dane;
    };
    std::optional<Wiersz> Czytaj(std::int64_t pacjent, std::int64_t klucz);
    // Sets the change where the row's stage is one of `zEtapow`, in one
    // transaction.
    void Zmien(std::int64_t pacjent, std::int64_t klucz, const std::vector<std::string>& zEtapow,
              const ZmianaBadaniaHL7& zmiana);
    // A new key of the general key generator (MSH-10).
    std::int64_t NowyKlucz();

private:
    TdmSystem& system_;
    TQelSqlProvider* provider_ = nullptr;
    TQelClientDataSet query_;
};

// How a reader treats the status "CM".
enum class RodzajWynikuHL7 {
    Wykonane,   // the study is done (stage W), nothing more is read
    ZOpisem,    // the report and image address come with it (stage R)
};

// Applies a read status to the study in view (widok) or by statements
// (baza): "IP" moves Z to P; "CM" moves Z or P to W (Wykonane), or Z, P or
// R to R with the report and address (ZOpisem); another non-empty stage
// counts as applied unchanged; an empty stage, a missing row or another
// status is not applied. A study not in view is changed as one in view.
// A result without any OBX keeps the stored notes and address.
struct WynikHL7 {
    std::string status;
    bool saOBX = false;
    std::string opis, link;
};
bool ZastosujStatusHL7(RodzajWynikuHL7 rodzaj, const std::string& sekcjaLinku, const WynikHL7& wynik,
                       std::int64_t pacjent, std::int64_t badanie, WidokProcedurHL7* widok, BadaniaBazyHL7& baza);

// The report a result gives: "Księga : <ksiega>, Data opisu : <data>" (in
// the display format, empty without a date), an empty line, the lines of
// the text, an empty line and the describing person; lines end with CR LF.
std::string OpisWynikuHL7(const std::string& ksiega, TDateTime data, const std::string& format,
                          const std::vector<std::string>& tresc, const std::string& podpis);

// The parameter text with [sekcja] Link = link, the rest as it was.
std::string DaneZLinkiem(const std::string& dane, const std::string& sekcja, const std::string& link);

// What an exchange needs of the running program: the database (the key
// generator and the rows not in view), the log, the user's login id, the
// clock and the display date-time format. What is left empty is taken from
// the running program at each use (the exchange may be made before the
// login).
struct KontekstHL7 {
    TdmSystem* system = nullptr;
    ProgramLog* log = nullptr;
    std::string login;
    std::function<TDateTime()> zegar;
    std::string formatDatyCzasu;
};
// The running program's log (null without a program).
ProgramLog* LogProgramuHL7();

// The frame of the three exchanges on the message files, with the context.
class WymianaBadanHL7 : public WymianaHL7 {
public:
    explicit WymianaBadanHL7(KontekstHL7 kontekst);
    ~WymianaBadanHL7() override;

protected:
    TDateTime Teraz() const;
    std::string Login() const;
    std::string FormatDatyCzasu() const;
    // The rows of the database, for one reading or writing.
    std::unique_ptr<BadaniaBazyHL7> Baza() const;
    // The writer's guard over one message: header (kod, zdarzenie,
    // struktura), the segments, the file name, the save.
    bool ZapiszKomunikat(const std::string& kod, const std::string& zdarzenie, const std::string& struktura,
                         const std::function<bool(TfrmHL7& hl7, std::string& blad)>& segmenty);
    // Where a reader finds what it applies, and how.
    struct OdczytHL7 {
        int pidPacjent = 3, pidPesel = 4;   // PID fields of the patient key and PESEL
        std::string (*dekoduj)(const std::string&) = ZIsoHL7;
        RodzajWynikuHL7 rodzaj = RodzajWynikuHL7::Wykonane;
        // ZOpisem: an empty status counts as "CM"; each OBX rebuilds the
        // report and the address (the last one wins).
        const char* sekcjaLinku = "";
        int obxLink = 0;        // OBX field of the image address
        int obxNpwz = 0;        // OBX-16 component of the describing person's number
        bool dokumenty = false; // OBX-2 other than "FT" names a document
    };
    // The reading loop with the collecting and applying steps of `odczyt`.
    void CzytajWyniki(WidokProcedurHL7* widok, const OdczytHL7& odczyt);

    KontekstHL7 kontekst_;
};

} // namespace qel::hl7

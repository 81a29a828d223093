#pragma once
// The sick-leave data module: the certificates a doctor issues at a visit or
// stay (Zwolnienia) and, tied to a certificate by its NUMER, the data by
// which it goes to ZUS: its payers (Platnicy), the sendings to each payer
// (Wysylki) and the documents of a sending (Dokumenty).
//
// The module starts no transaction: the owner runs every write (saves,
// deletes, numbering, ZUS appends) inside its own. Numbers drawn as the
// highest + 1 (a certificate's LP, a payer's LP, a sending's WYSYLKA, a
// document's LP and its references) are drawn in that transaction and
// guarded by the tables' keys: a second workstation drawing the same number
// at the same time gets a clear message, writes nothing and keeps its row
// in edit; saving again draws the next number.
//
// Every instance owns one e-ZLA module (dmZUS), freed before the rest.
#include "QelClientDataSet.h"
#include "dZUS_2021.h"
#include "oDaneWizyty.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qel {

class TdmSystem;
class TQelOpenDataObject;
class TQelParamList;
class TQelSqlProvider;
class TobjTestyNFZiPodpisu;

struct ZwolnieniaKontekst {
    // The settings of the owned e-ZLA module.
    zus::UstawieniaZUS_2021 Zus;
    // [Display] DateFormat and DateTimeFormat: the formats of date fields
    // that have none.
    const TQelParamList* Formats = nullptr;
    // The program parameters: the sick-leave dictionaries.
    const TQelParamList* Params = nullptr;
    // Today; null: the workstation's clock.
    std::function<TDateTime()> Dzis;
    // The e-ZLA documents: the owner firm of the current organisational unit
    // (0 or null: none) and the program variables ([Firma] Klucz).
    std::function<std::int64_t()> FirmaJednostki;
    const TQelParamList* ZmienneProgramu = nullptr;
};

// Messages of the numbers another workstation took at the same moment.
inline constexpr const char* kZwolnienieZajete =
    "Inne stanowisko zapisało w tej chwili zwolnienie z tym samym numerem pozycji - proszę zapisać ponownie";
inline constexpr const char* kPlatnikZajety =
    "Inne stanowisko zapisało w tej chwili płatnika zwolnienia z tym samym numerem - proszę zapisać ponownie";
inline constexpr const char* kWysylkaZajeta =
    "Inne stanowisko zapisało w tej chwili wysyłkę zwolnienia z tym samym numerem - proszę zapisać ponownie";
inline constexpr const char* kDokumentZajety =
    "Inne stanowisko zapisało w tej chwili dokument zwolnienia z tym samym numerem - proszę zapisać ponownie";
inline constexpr const char* kNumerZwolnieniaZajety =
    "Inne stanowisko nadaje w tej chwili numer temu zwolnieniu - proszę spróbować ponownie";
// The three references of a document pair are written into three-character
// columns: they stay distinct for the first 333 documents of a certificate.
inline constexpr int kDokumentowNaZwolnienie = 333;
inline constexpr const char* kZaDuzoDokumentow =
    "Zwolnienie ma już 333 dokumenty dla ZUS - numery referencyjne następnego nie zmieściłyby się w trzech znakach";

class TdmZwolnienia : public ModulZwolnien {
public:
    explicit TdmZwolnienia(TdmSystem& system, ZwolnieniaKontekst kontekst = {});
    ~TdmZwolnienia() override;
    TdmZwolnienia(const TdmZwolnienia&) = delete;
    TdmZwolnienia& operator=(const TdmZwolnienia&) = delete;

    TQelClientDataSet Zwolnienia;
    TQelClientDataSet Platnicy;
    TQelClientDataSet Wysylki;
    TQelClientDataSet Dokumenty;

    // The session's patient dataset, handed on to the e-ZLA module by the
    // sick-leave screen; not owned.
    TQelClientDataSet* Pacjenci = nullptr;
    // The visit context object whose stay statuses guard changes; not owned.
    TobjTestyNFZiPodpisu* objDaneWizyty = nullptr;
    // The owned e-ZLA module.
    zus::TdmZUS_2021& dmZUS() { return *dmZUS_; }
    // While set, moving through the certificates keeps the ZUS tables in step.
    bool SynchronizacjaZwolnienia = false;
    // While set, saving a document does not write its series and number into its texts.
    bool BlokadaNumeracji = false;
    // While set, editing a certificate asks nothing about its ZUS data.
    bool BlokadaTestuZwolnienia = false;

    // --- certificates
    // The certificates of the object's conditions: "Pacjent", "Pobyt",
    // "Zaklad", "Wizyta", "Lp", "WarunkiZwolnienPacjenta" (0 current, 1 all,
    // 2 period), "DataOdZwolnienPacjenta", "DataDoZwolnienPacjenta",
    // "DataPrzyjecia", "TylkoZwolnieniaBiezacegoZakladu"; closed without a
    // patient. With ANaKoniec on the last row.
    void ZwolnieniaOtworz(const TQelOpenDataObject& AOpenDataObject, bool ANaKoniec);
    TQelClientDataSet* ZwolnieniaOtworz(const TQelOpenDataObject& AOpenDataObject) override;
    // The certificates of exactly that patient, stay, unit and visit, by LP.
    void ZwolnieniaOtworz(std::int64_t APacjent, std::int64_t APobyt, std::int64_t AZaklad, std::int64_t AWizyta);
    // A new certificate of the object's "pacjent", "pobyt", "zaklad", "wizyta".
    void ZwolnieniaAppend(const TQelOpenDataObject& AOpenDataObject, const std::string& AChoroba);
    // The patient AKlucz becomes the insured person; payer and address from him.
    void OpiszUbezpieczonego(std::int64_t AKlucz);
    void ZwolnieniaTestNFZiPodpisuBeforeInsert(std::int64_t APacjent, std::int64_t APobyt, std::int64_t AWizyta);
    void ZwolnieniaZapisz();
    void ZwolnieniaAnuluj();
    // A deletion the database refuses leaves the certificate listed.
    void ZwolnieniaUsun();
    void ZwolnieniaWyczysc();
    // A NUMER for the current certificate while the stored one has none;
    // when another workstation gave it one meanwhile, that one is taken.
    void PrzydzielNumerZwolnienia();
    void ZwolnieniaUBEZPIECZONYChange();
    // The calculated fields of a certificate: the insured person (looked up
    // again only when PACJENT or DLAKOGO changed), the doctor (LEKARZ), the
    // unit (ZAKLAD), the continuation of the illness over earlier
    // certificates of the same disease, the state of its ZUS data, the
    // doctor's notice, the days and the dates as "dd/mm/yyyy" texts with the
    // separator of the program's date format.
    void WyliczPolaZwolnienia(TQelFields& Fields);

    // --- ZUS data of the current certificate
    // Closes payers, sendings and documents; opens the certificate's payers
    // when it has a NUMER. While SynchronizacjaZwolnienia is set, moving
    // through payers and sendings opens their sendings and documents.
    void SynchronizujZUS();
    // A payer row of the current certificate; the caller fills and saves it.
    void PlatnicyAppend();
    // A sending of the current payer: the next WYSYLKA, status "D".
    void WysylkiAppend(std::int64_t APrzypadek, TDateTime AWystawiono);
    // A document of the current sending: LP next across the certificate,
    // references 3m, 3m+1, 3m+2 of the highest LP m, status "D"; refused
    // past the 333rd document of a certificate.
    void DokumentyAppend();
    void PlatnicyZapisz();
    void WysylkiZapisz();
    // A certificate in mode "A" with both SERIADOK and NUMERDOK gets them
    // written into both document texts, unless BlokadaNumeracji.
    void DokumentyZapisz();
    void DokumentyAnuluj();
    // Deletes the certificate's ZUS data not sent (status other than "P")
    // and brings the payers and the certificate's PRZYPADEK up to date;
    // with synchronisation off it reads each payer's last sending itself.
    void UsunDaneZus();
    // The certificates read again with their statement, on the same row.
    void OdswiezZwolnienia();
    // The certificate's PRZYPADEK saved without the edit question and
    // without the who/when stamps.
    void ZapiszPrzypadekZwolnienia(std::int64_t APrzypadek);
    // A text column of the certificate saved the same technical way.
    void ZapiszTechnicznie(const char* APole, const std::string& AWartosc);
    // The ZUS channel credential stored in the system variables (section
    // [ZUS]) in one transaction, the row locked: the password protected with
    // the key named by `systemIni`; none given keeps the stored one, then
    // protected when it was still in clear.
    void ZapiszPoswiadczenieZUS(const TQelParamList& systemIni, const std::string& uzytkownik,
                                const std::optional<std::string>& haslo);
    // The printout's documents of kind ARodzaj ("ZLA" or "AZLA") of the
    // certificate ANumer by its scope (0 the payer APlatnik, 1 every payer,
    // 2 the payers without a PUE profile, 3 the payers with notification
    // off), with AOstatniaWysylka only each payer's last sending; ordered
    // by number, payer, sending and item.
    void DokumentyDoWydruku(std::int64_t ANumer, std::int64_t APlatnik, const std::string& ARodzaj, int AZakres,
                            bool AOstatniaWysylka);
    // Platnicy: the payer ALp of the certificate ANumer alone.
    void PlatnikDokumentu(std::int64_t ANumer, std::int64_t ALp);
    // PRZYPADEK of a sending (0 when there is none).
    std::int64_t PrzypadekWysylki(std::int64_t ANumer, std::int64_t APlatnik, std::int64_t AWysylka);
    // The identification of the certificate's insured person (DLAKOGO): the
    // current patient's row when it is him, else his own row; null without one.
    std::unique_ptr<zus::docTypeRef_IdentyfikacjaUbezpieczonego> UbezpieczonyZUS();
    // A document of the certificate's last sending by one of its references
    // (APoIdentyfikatorze: by its identifier of ZUS): its payer, sending,
    // item, kind and whether ARef names the original; false when none.
    struct ZnalezionyDokument {
        std::int64_t platnik = 0, wysylka = 0, lp = 0;
        std::string rodzaj;
        bool oryginal = false;
    };
    bool ZnajdzDokument(const std::string& ARef, bool APoIdentyfikatorze, ZnalezionyDokument& ADokument);
    // The certificate's payer rows with LP > 0.
    int LiczbaPlatnikow();
    // Series and number of the APozycja-th (from 1) ZLA document, by item
    // order, of the payer's sending; false when the sending has no such one.
    bool DokumentKorygowany(std::int64_t APlatnik, std::int64_t AWysylka, int APozycja, std::string& ASeria,
                            std::string& ANumer);

private:
    void ZwolnieniaBeforeEdit();
    void ZwolnieniaBeforePost();
    void ZwolnieniaBeforeDelete();
    void PlatnicyBeforePost();
    void WysylkiBeforePost();
    void DokumentyBeforePost();
    void PolaPlatnika(TQelFields& f);
    void PolaWysylki(TQelFields& f);
    void PolaDokumentu(TQelFields& f);
    std::string Slownik(const std::string& sekcja, const std::string& klucz) const;
    // The next WYSYLKA of the payer; the highest document LP of the number.
    std::int64_t NastepnaWysylka(std::int64_t numer, std::int64_t platnik);
    std::int64_t OstatniDokument(std::int64_t numer);
    void UstawNumeryDokumentu(std::int64_t m);
    // Removes the unsent ZUS data of the number; the payers left take their
    // last sending. ACertyfikatZostaje: the certificate row stays (not a
    // deletion) and is refreshed and given the last payer's case.
    void UsunDaneZusNumeru(std::int64_t numer, bool ACertyfikatZostaje);
    // Posts a pending edit and writes the dataset's change log; a key taken
    // by another workstation at the same moment gives the message, and the
    // row is back in edit as it was.
    void Zapisz(TQelClientDataSet& ds, const std::string& klucz, const char* komunikat);
    void Otworz(TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params);
    Variant Wartosc(const std::string& sql, const std::vector<Variant>& params);
    TDateTime Dzis() const;
    void UstawFormaty(TQelClientDataSet& ds, bool zCzasem);

    TdmSystem& system_;
    ZwolnieniaKontekst kontekst_;
    std::unique_ptr<zus::TdmZUS_2021> dmZUS_;
    std::vector<TQelSqlProvider*> providers_;
    TQelClientDataSet query_;
    TQelClientDataSet calcQuery_;   // the look-ups of the calculated fields
    bool wUsuwaniu_ = false;
};

} // namespace qel

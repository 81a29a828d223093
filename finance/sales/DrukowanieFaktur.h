#pragma once
// What the invoice printout needs beside its layouts: the ten kinds of
// invoice it prints, the sales registers of a year the user may print, the
// recipient kind a kind requires, the first printing user of a document and
// the recipient of a mailed invoice. Every value reaches the statements
// bound.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qel {

class TdmDokumentyKsiegowe;
class TQelClientDataSet;

struct RodzajWydrukuFaktury {
    std::string Typ;        // three-letter report type
    std::string Nazwa;      // the report's caption
    bool Nfz = false;       // an NFZ invoice: no recipient checks, no split payment
    bool PoWydruku = false; // records the first printing user
    bool Grupowy = false;   // offered for a group mailing
    int FirmaOsoba = 0;     // 1 documents for firms, 2 for persons
};

// "FKF", "FKO", "KFF", "KFO", "SWF", "KPF", "SWK", "KPK", "ZAL", "ZL1".
const std::vector<RodzajWydrukuFaktury>& RodzajeWydrukuFaktur();
// The kind of that type; nullptr for another type.
const RodzajWydrukuFaktury* RodzajFaktury(const std::string& typ);

// Whether the logged-in user holds a right of tab "FAKTURY" (its name) at
// one of the levels "SEEK;EDIT;NEW".
using PrawoDoRejestru = std::function<bool(const std::string& prawo)>;

// Lines "key=name" of the sales registers (type "F") of the entity and
// year, by name, each only when the user holds "FAKTURY_" + its key.
// Query: read on it, else on a query of the session.
std::vector<std::string> RejestryFaktur(std::int64_t podmiot, int rok, const PrawoDoRejestru& prawo,
                                        TQelClientDataSet* Query = nullptr);

// The recipient the kind requires of a document: "Faktura nie jest dla
// firmy" or "Faktura nie jest dla osoby" as qel::Error.
void SprawdzOdbiorceFaktury(const RodzajWydrukuFaktury& rodzaj, std::int64_t firma, std::int64_t pacjent);

// After a print: a document nobody printed yet (DRUKOWAL 0) gets the user
// and is saved through its module, the module's printout flag raised for
// the save and lowered after it, also on failure (the document is then
// left as it was). True when it was recorded.
bool ZapiszPierwszyDruk(TdmDokumentyKsiegowe& dokumenty, std::int64_t uzytkownik);

// The recipient of a mailed invoice: a firm (its NAZWA and KORMAIL) or a
// patient (surname and name, ADRMAIL). Klucz is the patient's key, for a
// firm the firm's key negated, as the send list keeps it.
struct OdbiorcaFaktury {
    std::int64_t Firma = 0, Pacjent = 0;
    std::int64_t Klucz = 0;
    std::string Nazwa, AdrMail;
    bool AdresPoprawny() const;
};

// The firm when above 0, else the patient; "Brak danych odbiorcy" as
// qel::Error when neither is given or found.
OdbiorcaFaktury CzytajOdbiorceFaktury(std::int64_t firma, std::int64_t pacjent, TQelClientDataSet* Query = nullptr);
// "Brak adresu mailowego firmy" / "Brak adresu mailowego osoby" as
// qel::Error when the address is not a mail address.
void SprawdzAdresOdbiorcy(const OdbiorcaFaktury& odbiorca);

// The VAT dataset of an invoice: one row per rate text (VatOpis) of the
// lines in their order, with fields Opis, Netto, Vat, Brutto summing NETTO,
// VAT, BRUTTO, for corrections their signed SP_netto, SP_vat, SP_brutto.
void SumyVatFaktury(TQelClientDataSet& linie, TQelClientDataSet& vat, bool korekta);

// The amount to pay: the gross total and "Do zapłaty" above 0, the negated
// total and "Do zwrotu" below 0, else 0 and a blank.
struct DoZaplatyFaktury {
    double Kwota = 0;
    std::string Opis;
};
DoZaplatyFaktury DoZaplaty(double razem);
// The payment's description followed by " do dnia " and the payment date,
// but not for the payment types "R", "Z", "T" and "E".
std::string OpisPlatnosciFaktury(const std::string& typ, const std::string& opisTypu, const std::string& dataPlat);

// The mail subject: "<NrFaktury>" replaced by the document's description.
std::string TematMailaFaktury(const std::string& temat, const std::string& opisDokumentu);

// The first line of the group mailing's log: "Wykaz mejli z fakturami, "
// and the moment as dd-mm-yyyy HH:nn.
std::string NaglowekWykazuMaili(double chwila);

} // namespace qel

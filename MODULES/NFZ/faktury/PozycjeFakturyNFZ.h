#pragma once
// The specification lines of an NFZ invoice or correction made from the
// settlement rows of bill templates: services (with the simplified
// settlement), capitation by declaration template and primary-care
// transport, each line of a contract product priced from the annex's plan;
// and the reasons of a correction. They work on the invoice form's current
// document through its services.
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class TdmSystem;
class TQelClientDataSet;
class TXMLDocument;
class TXMLNode;
class UslugiFakturyNFZ;

// What every line of one creation carries.
struct ParametryPozycjiNFZ {
    std::int64_t Umowa = 0;
    std::int64_t Aneks = 0;
    // The templates: numbers read from the database, never typed text.
    std::vector<std::int64_t> Szablony;
    std::string TypVat;   // the VAT type of the lines
    std::string Sww;      // PKWiU
    std::string Jm;       // unit of measure
    int Rok = 0;          // settlement year and month
    int Miesiac = 0;
};

class PozycjeFakturyNFZ {
public:
    PozycjeFakturyNFZ(TdmSystem& system, UslugiFakturyNFZ& faktura) : system_(system), faktura_(faktura) {}

    // Service lines (KAPITACJA_NFZ "N"): points of the templates by product,
    // distinguisher, unit and price, by the statement of the settlement year;
    // from 2013 without a plan row of the month the annex's latest planned
    // month; then the simplified-settlement rows of the same templates.
    void PozycjeZeSwiadczen(const ParametryPozycjiNFZ& p);
    // Capitation lines (KAPITACJA_NFZ "T"): declarations per product,
    // distinguisher and service, "00" adding and any other code subtracting.
    void PozycjeZDeklaracji(const ParametryPozycjiNFZ& p);
    // Transport lines (KAPITACJA_NFZ "P"): quantities per product,
    // distinguisher and service.
    void PozycjeTransportuPOZ(const ParametryPozycjiNFZ& p);
    // The reasons of the correctness codes of a template: kind "S" services,
    // "D" declarations, anything else none; joined by "; ".
    std::string PrzyczynyKorekty(std::int64_t szablon, const std::string& rodzaj);

    // Flat-rate lines (KAPITACJA_NFZ "N"): every flat-rate product of the
    // annex's plan for the month with a price, one line per unit share at
    // the share's quantity, or one per plan row without shares; a share
    // without a unit takes the unit of the product's symbol.
    void PozycjeRyczaltowe(const ParametryPozycjiNFZ& p);
    // Supplementary lines: for every record of the product limits what is
    // left of its quantity, its gross cut to what is left of its planned
    // value; a record with nothing left gives no line.
    void PozycjeUzupelniajace(const ParametryPozycjiNFZ& p, TQelClientDataSet& limity);

    // The product limits of a contract, annex and month: one record per plan
    // row and unit share with its planned quantity, price and value, and what
    // the contract's invoices of that year and month already billed of it
    // (a correction's lines before the change taken off), spread over the
    // product's shares in their order, each up to its own plan.
    static void PrzygotujLimity(TQelClientDataSet& limity);
    static void WczytajLimityProduktow(TdmSystem& system, TQelClientDataSet& limity, std::int64_t umowa,
                                       std::int64_t aneks, int rok, int miesiac);

    // Capitation lines (KAPITACJA_NFZ "T") from the declaration-settlement
    // messages of the register for p.Rok and p.Miesiac (only the message
    // `numer` when it is not 0) whose template names the contract
    // `numerUmowy`: one line per category of every criterion of every
    // position whose product is in the annex's plan for the month, its
    // service and points those of `rokFormy`.
    void PozycjeZPlikuRozliczenia(const ParametryPozycjiNFZ& p, const std::string& numerUmowy, std::int64_t numer,
                                  int rokFormy);

    // A stored message loaded safely into the emptied document and its
    // template element: the second child element of the root, whatever its
    // tag (a missing one fails as a list index).
    static TXMLNode* SzablonKomunikatu(TXMLDocument& doc, const std::string& xml);
    // An attribute as the message reads it: a missing one is no value and
    // converts to neither text nor number.
    static std::string AtrybutTekst(TXMLNode& n, const char* nazwa);
    static double AtrybutLiczba(TXMLNode& n, const char* nazwa);

    // The text inside "IN (" ... ")" of a template list.
    static std::string ListaSzablonow(const std::vector<std::int64_t>& szablony);

private:
    struct Wiersz;
    void NowaPozycja(const ParametryPozycjiNFZ& p, const Wiersz& w, const char* kapitacja);
    std::int64_t ZakladSymbolu(const std::string& symbol);
    void PozycjeZliczane(const ParametryPozycjiNFZ& p, const std::vector<std::string>& sql, const char* kapitacja,
                         bool zPoprawnoscia);

    TdmSystem& system_;
    UslugiFakturyNFZ& faktura_;
};

} // namespace qel

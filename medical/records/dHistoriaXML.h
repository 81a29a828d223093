#pragma once
// The XML document history of stays and visits: one header per patient,
// stay and visit (HistoriaXML) and its numbered positions (PozycjeHistoriXML),
// each holding one document that concerned the stay: NFZ messages and their
// confirmations, signatures of the medical history and grouper data. The
// visit guard reads the header statuses to decide whether data may change.
#include "QelClientDataSet.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qel {

class TdmSystem;
class TQelOpenDataObject;
class TQelSqlProvider;

// The list text of a position by its message kind; the correctness suffix
// (" (poprawne)" / " (błędne)") on confirmations, " - usunięte" when the
// stay was deleted; empty for a kind without a text.
std::string TrescKomunikatu(const std::string& opisKomunikatu, const std::string& poprawnosc,
                            const std::string& usuniete);

// "R" (registration desk) is kept with the office's headers.
std::string TypHistoriiXML(const std::string& typ);

class TdmHistoriaXML {
public:
    explicit TdmHistoriaXML(TdmSystem& system);
    ~TdmHistoriaXML();
    TdmHistoriaXML(const TdmHistoriaXML&) = delete;
    TdmHistoriaXML& operator=(const TdmHistoriaXML&) = delete;

    TQelClientDataSet HistoriaXML;
    TQelClientDataSet PozycjeHistoriXML;
    // The user's date format for the date columns (UTWORZONO with " HH:nn");
    // empty: as the database gives them.
    std::string FormatDaty;

    // Working state: the header type, the signed data's group, subgroup,
    // kind (type + group + subgroup) and key, the visit, and the versions of
    // the header's last NFZ position.
    std::string Typ;
    std::string Grupa;
    std::string Podgrupa;
    std::string TypDanych;
    std::int64_t KluczDanych = 0;
    std::int64_t Wizyta = 0;
    std::int64_t WersjaPobytu = 0;
    std::int64_t WersjaRozlPobytu = 0;

    void HistoriaXMLOtworz(std::int64_t klucz, bool czytajWersje);
    void HistoriaXMLOtworz(std::int64_t pacjent, std::int64_t pobyt, bool czytajWersje, const std::string& typ,
                           std::int64_t wizyta);
    // The header put into edit, or a new one appended; true when it existed.
    bool HistoriaXMLOtworzLubUtworz(std::int64_t pacjent, std::int64_t pobyt, const std::string& typ,
                                    std::int64_t wizyta);
    bool HistoriaXMLOtworzLubUtworz(std::int64_t klucz);
    // Every position of the patient's headers (field "pacjent").
    void PozHistoriiXMLOtworz(const TQelOpenDataObject& warunki);
    // The positions matching a condition written by the program over the
    // columns of PozycjeHistoriXML, its values bound by position; an empty
    // condition only closes them.
    void PozHistoriiXMLOtworz(const std::string& warunek, const std::vector<Variant>& parametry = {});
    void HistoriaXMLZapisz(bool bezOdswiezania = false);
    void PozHistoriiXMLZapisz(bool bezOdswiezania = false);

    void OtworzPodpisy(std::int64_t pacjent, std::int64_t pobyt, std::int64_t kluczDanych,
                       const std::string& podgrupa, const std::string& grupa, const std::string& typ,
                       std::int64_t wizyta);
    // A signature position of the header opened by OtworzPodpisy; joins the
    // caller's transaction.
    void ZapiszPodpis(const std::string& xml);
    void OtworzLubUtworzJGP(std::int64_t pacjent, std::int64_t pobyt);
    void ZapiszJGP(const std::string& rodzajKomunikatu, const std::string& xml);

    std::int64_t KluczHistorii();

    // A new position longer than this is written in two steps.
    static constexpr std::size_t kNajdluzszyXMLWstawiany = 25000;

private:
    void Run(const std::function<void()>& work);
    void OtworzNaglowki(const std::string& warunek, const std::vector<Variant>& parametry);
    void CzytajWersje();
    void NowyNaglowek(TDateTime teraz);
    void DoEdycji(TQelClientDataSet& ds);
    std::int64_t NastepnyLp();
    TDateTime CzasSerwera();
    void Calculate(TQelFields& fields);

    TdmSystem& system_;
    TQelSqlProvider* providers_[3] = {nullptr, nullptr, nullptr};
    TQelClientDataSet query_;
    std::map<std::int64_t, std::string> osoby_;
};

} // namespace qel

#pragma once
// The EDM document transactions of the platform's document services: the
// EDM token, a document registered, fetched or the patient's documents
// searched. It holds the patient's identifiers the send sets when it loads
// the patient, the last answer and the last error, and works on the events
// module's platform binding (not owned). The calls answer true or false with
// the reason in Blad(); the services themselves come with the EDM documents:
// until a program installs them each call answers false with "Funkcja
// jeszcze niedostępna : " + what was asked.
#include <string>

namespace qel::p1 {

class TobjEdmSoap;
class TdmEDM;

class UslugiDokumentowEDM {
public:
    virtual ~UslugiDokumentowEDM() = default;
    // "CREATE" before a document is sent, "READ" before a fetch or search.
    virtual bool GenerujToken(TdmEDM& edm, const std::string& akcja) = 0;
    virtual bool PobierzDokument(TdmEDM& edm, const std::string& repozytorium, const std::string& dokument) = 0;
    virtual bool WyszukajDokumenty(TdmEDM& edm) = 0;
};
// The services installed (null: none).
UslugiDokumentowEDM*& BiezaceUslugiDokumentowEDM();

class TdmEDM {
public:
    explicit TdmEDM(TobjEdmSoap* soap = nullptr) : soap_(soap) {}

    // The patient: root + "#" + extension, and for the queries extension +
    // "^^^&amp;" + root + "&amp;ISO" (already escaped for XML text).
    std::string FIdPacjenta, FIdPacjentaQuery;

    bool GenerujToken(const std::string& akcja);
    bool PobierzDokument(const std::string& repozytorium, const std::string& dokument);
    bool WyszukajDokumenty();

    TobjEdmSoap* Soap() const { return soap_; }
    const std::string& Blad() const { return blad_; }
    const std::string& Odpowiedz() const { return odpowiedz_; }
    // Set by the services.
    void UstawWynik(const std::string& odpowiedz, const std::string& blad);

private:
    template <class F>
    bool Wywolaj(const char* co, F&& f);
    TobjEdmSoap* soap_;
    std::string blad_, odpowiedz_;
};

} // namespace qel::p1

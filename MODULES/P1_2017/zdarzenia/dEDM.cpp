#include "dEDM.h"

#include "QelNiedostepne.h"

namespace qel::p1 {

UslugiDokumentowEDM*& BiezaceUslugiDokumentowEDM()
{
    static UslugiDokumentowEDM* u = nullptr;
    return u;
}

void TdmEDM::UstawWynik(const std::string& odpowiedz, const std::string& blad)
{
    odpowiedz_ = odpowiedz;
    blad_ = blad;
}

template <class F>
bool TdmEDM::Wywolaj(const char* co, F&& f)
{
    // Every call starts with nothing of the one before.
    blad_.clear();
    odpowiedz_.clear();
    UslugiDokumentowEDM* u = BiezaceUslugiDokumentowEDM();
    if (!u) {
        blad_ = TekstFunkcjiNiedostepnej(co);
        return false;
    }
    return f(*u);
}

bool TdmEDM::GenerujToken(const std::string& akcja)
{
    return Wywolaj("Token EDM", [&](UslugiDokumentowEDM& u) { return u.GenerujToken(*this, akcja); });
}

bool TdmEDM::PobierzDokument(const std::string& repozytorium, const std::string& dokument)
{
    return Wywolaj("Pobierz dokument",
                   [&](UslugiDokumentowEDM& u) { return u.PobierzDokument(*this, repozytorium, dokument); });
}

bool TdmEDM::WyszukajDokumenty()
{
    return Wywolaj("Wyszukaj dokumenty", [&](UslugiDokumentowEDM& u) { return u.WyszukajDokumenty(*this); });
}

} // namespace qel::p1

#pragma once
// The online patient service as its four payment operations answer, in
// process: the price lists it holds for the patient, a discount it sets,
// the payments it creates (one per position of the description, keys from
// 9001) and the cancellations it takes; without the portal login each
// answers "Brak danych logowania portalu". It also takes a payment of an
// invoice line (recording what the line gave it) and offers the branch
// choice of a payment (the branch set, or a cancel).
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "dZlecenia.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace qel::test {

class FakeTeleSerwer : public TdmTeleSerwer {
public:
    bool UsunRezerwacje(std::int64_t, std::int64_t, TDateTime) override { return false; }
    std::int64_t NowaRezerwacja(std::int64_t, std::int64_t, TDateTime, std::int64_t) override { return 0; }

    std::string CennikiPacjentaDlaFirmy(std::int64_t, std::int64_t filia) override
    {
        Zaloguj();
        filie.push_back(filia);
        return cenniki.dump();
    }
    double RabatPacjentaDlaFirmy(std::int64_t, const std::string& dane) override
    {
        Zaloguj();
        const nlohmann::json d = nlohmann::json::parse(dane);
        zapytaniaORabat.push_back(d);
        return rabat;
    }
    std::string ZlecenieZaplatyPacjentaDlaFirmy(std::int64_t, const std::string& dane) override
    {
        Zaloguj();
        const nlohmann::json d = nlohmann::json::parse(dane);
        zlecenia.push_back(d);
        if (odmowa)
            throw Error("Portal odrzucił zapłatę");
        if (!odpowiedz.is_null())
            return odpowiedz.dump();
        nlohmann::json opis = nlohmann::json::object();
        for (const nlohmann::json& p : d["pozycje_zaplaty"]) {
            nlohmann::json z = {{"dzialanie", p["dzialanie"]}, {"symbol", symbol},          {"z_ident", p["kluczzakladu"]},
                      {"cena", p["cena"]},           {"rabat", opis.empty() ? d["rabat"] : nlohmann::json(0)},
                      {"rok", p["rok"]},             {"miesiac", p["miesiac"]}};
            for (const char* n : {"id_cennik", "id_cena", "nazwa_ceny"})
                if (p.contains(n))
                    z[n] = p[n];
            opis[std::to_string(nastepny++)] = z;
        }
        return opis.dump();
    }
    void AnulowanieZaplatyPacjentaDlaFirmy(std::int64_t, std::int64_t klucz) override
    {
        Zaloguj();
        anulowane.push_back(klucz);
    }

    bool UtworzeniePlatnosciPacjenta(int filia, std::int64_t pacjent, TQelClientDataSet& linia) override
    {
        Zaloguj();
        platnosci.push_back({{"filia", filia},
                             {"pacjent", pacjent},
                             {"id_cennik", FieldInt(linia, "cennik")},
                             {"id_cena", FieldInt(linia, "pozycjacennika")},
                             {"nazwa_ceny", FieldTextIfPresent(linia, "NazwaPozCennika")},
                             {"ilosc", FieldNumber(linia, "ilosc")},
                             {"winien", FieldNumber(linia, "brutto")}});
        if (odmowa)
            throw Error("Portal odrzucił płatność");
        return utworzenie;
    }
    std::int64_t WybierzFilieDlaPortalu(const std::string& tytul) override
    {
        tytulyWyboru.push_back(tytul);
        if (wyborFilii < 0)
            throw SilentAbort();
        return wyborFilii;
    }

    void Zaloguj() const
    {
        if (!login)
            throw Error("Brak danych logowania portalu");
    }

    nlohmann::json cenniki = nlohmann::json::array();
    double rabat = 0;
    bool login = true, odmowa = false;
    std::string symbol = "1345678";
    nlohmann::json odpowiedz;  // an answer of the payment order given as is
    std::int64_t nastepny = 9001;
    std::vector<std::int64_t> filie, anulowane;
    std::vector<nlohmann::json> zapytaniaORabat, zlecenia;
    // The payments of invoice lines taken, and their answer.
    std::vector<nlohmann::json> platnosci;
    bool utworzenie = true;
    // The branch chosen (below 0: the choice cancelled), the captions shown.
    std::int64_t wyborFilii = 0;
    std::vector<std::string> tytulyWyboru;
};

} // namespace qel::test

/*
 * Reads and writes the care cards through a provider taken from the system module for this object
 * alone. The look-ups share one dataset, query_, and each closes it before returning, so a new
 * look-up must not start while another still walks its rows. DodajSkladnik is the one write and
 * goes straight to the provider. The choice among several cards is left to the callback given to
 * the constructor.
 */
#include "KartyPacjentaGabinetu.h"

#include "QelDates.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "dSystem.h"

namespace qel {

KartyPacjentaGabinetu::KartyPacjentaGabinetu(TdmSystem& system, WyborKarty wybor)
    : system_(system), provider_(system.NewProvider()), wybor_(std::move(wybor))
{
    query_.SetProvider(provider_);
}

KartyPacjentaGabinetu::~KartyPacjentaGabinetu()
{
    // The dataset is a member and outlives this body, so it is closed and unhooked first;
    // otherwise it would still point at the provider freed on the last line.
    query_.Close();
    query_.SetProvider(nullptr);
    system_.FreeProvider(provider_);
}

std::vector<KartyPacjenta::Karta> KartyPacjentaGabinetu::KartyTypuD(std::int64_t APacjent)
{
    // The LEFT JOIN keeps a card whose definition is gone; its NAZWA is then null and the caption
    // falls back below. The index chosen in WybierzKarte is a position in this list, so the order
    // must not change between the two calls.
    query_.QuickExecSQL(std::vector<std::string>{
                            "SELECT K.KLUCZ, D.NAZWA, K.DATA_OD FROM KARTA_PACJENTA K",
                            "LEFT JOIN DEFINICJE_KART_PACJENTA D ON D.KLUCZ = K.DEFINICJA",
                            "WHERE K.PACJENT = ? AND K.TYP = 'D' ORDER BY K.KLUCZ"},
                        {}, {Variant(APacjent)});
    std::vector<Karta> karty;
    for (query_.First(); !query_.Eof(); query_.Next()) {
        Karta k;
        k.klucz = query_.FieldByName("KLUCZ").AsInteger();
        k.opis = Trim(query_.FieldByName("NAZWA").AsString());
        // A name with a date gives "Kontrola od 2024-03-05", a date alone gives "2024-03-05", and
        // a card 17 with neither becomes "Karta 17", so no caption is empty.
        if (const DataSetField& od = query_.FieldByName("DATA_OD"); !od.IsNull())
            k.opis += (k.opis.empty() ? "" : " od ") + FormatDateTime("yyyy-mm-dd", od.AsDateTime());
        if (k.opis.empty())
            k.opis = "Karta " + std::to_string(k.klucz);
        karty.push_back(std::move(k));
    }
    query_.Close();
    return karty;
}

int KartyPacjentaGabinetu::WybierzKarte(const std::string& ATytul, const std::vector<Karta>& AKarty)
{
    // Without a callback the answer is the same as a cancelled choice, -1.
    return wybor_ ? wybor_(ATytul, AKarty) : -1;
}

bool KartyPacjentaGabinetu::MaWykonanie(std::int64_t AKarta, std::int64_t AWykonanie)
{
    // COUNT returns one row even when nothing matches, so the value is read without an emptiness
    // test.
    const std::int64_t ile =
        query_
            .QuickExecSQL("SELECT COUNT(*) AS ILE FROM SKLADNIKI_KARTYPAC WHERE KARTA = ? AND WYKONANIE = ?", "ILE",
                          {Variant(AKarta), Variant(AWykonanie)})
            ->AsInteger();
    query_.Close();
    return ile > 0;
}

// Inserts without looking for an earlier item of the same visit; MaWykonanie answers that question
// and finds the row by the WYKONANIE value written here.
void KartyPacjentaGabinetu::DodajSkladnik(std::int64_t AKarta, TDateTime AData, const std::string& ATyp,
                                          std::int64_t ADozodor, std::int64_t AWykonanie)
{
    // The visit is what the item concerns: its NFZ set identifier.
    provider_->Execute("INSERT INTO SKLADNIKI_KARTYPAC (KARTA, TYP, DOTYCZY, DATA, DOZODOR, WYKONANIE) "
                       "VALUES (?, ?, ?, ?, ?, ?)",
                       {Variant(AKarta), Variant(ATyp), Variant(AWykonanie), Variant::FromDateTime(AData),
                        Variant(ADozodor), Variant(AWykonanie)});
}

bool KartyPacjentaGabinetu::SaDefinicjeKartPacjenta()
{
    // These are definitions of type "P", not the "D" cards that KartyTypuD lists, so true says
    // nothing about the cards of a given patient.
    const std::int64_t ile =
        query_.QuickExecSQL("SELECT COUNT(KLUCZ) AS ILE FROM DEFINICJE_KART_PACJENTA WHERE TYP = 'P'", "ILE")
            ->AsInteger();
    query_.Close();
    return ile > 0;
}

} // namespace qel

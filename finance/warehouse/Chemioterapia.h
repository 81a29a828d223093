#pragma once
// Binding of the NFZ chemotherapy drug list (root "komunikat", no
// namespace, "typ" "PRH"): the drugs with their NFZ and EAN codes. The
// catalogue and tariff elements below a drug are not modelled: the import
// walks them whatever their names. Text attributes read empty when absent;
// integer attributes raise the runtime's conversion error when missing or
// not a number; the EAN code and the two quantities are text.
#include "QelXmlBinding.h"

#include <string>

namespace qel::Chemioterapia {

// "slow_nadrz": the dictionary the list refers to
class TXMLSlow_nadrzType : public TXMLNode {
public:
    std::string GetKod_slownika() { return ReadText("kod_slownika"); }
    int32_t GetWer_tech() { return ReadInt32("wer_tech"); }
    int32_t GetWer_rob() { return ReadInt32("wer_rob"); }
    void SetKod_slownika(const std::string& value) { WriteText("kod_slownika", value); }
    void SetWer_tech(int32_t value) { WriteInt32("wer_tech", value); }
    void SetWer_rob(int32_t value) { WriteInt32("wer_rob", value); }
};
using IXMLSlow_nadrzType = TXMLSlow_nadrzType;

// "pozycja": a drug
class TXMLPozycjaType : public TXMLNode {
public:
    int32_t GetKod() { return ReadInt32("kod"); }
    std::string GetEan() { return ReadText("ean"); }
    int32_t GetSymbol() { return ReadInt32("symbol"); }
    int32_t GetGrupa_substancji_kod() { return ReadInt32("grupa-substancji-kod"); }
    std::string GetNazwa() { return ReadText("nazwa"); }
    std::string GetPostac() { return ReadText("postac"); }
    std::string GetDawka() { return ReadText("dawka"); }
    std::string GetOpak() { return ReadText("opak"); }
    std::string GetPodm_odp() { return ReadText("podm-odp"); }
    std::string GetIlosc_subst() { return ReadText("ilosc-subst"); }
    std::string GetLb_sztuk() { return ReadText("lb-sztuk"); }
    std::string GetStatus() { return ReadText("status"); }
    void SetKod(int32_t value) { WriteInt32("kod", value); }
    void SetEan(const std::string& value) { WriteText("ean", value); }
    void SetSymbol(int32_t value) { WriteInt32("symbol", value); }
    void SetGrupa_substancji_kod(int32_t value) { WriteInt32("grupa-substancji-kod", value); }
    void SetNazwa(const std::string& value) { WriteText("nazwa", value); }
    void SetPostac(const std::string& value) { WriteText("postac", value); }
    void SetDawka(const std::string& value) { WriteText("dawka", value); }
    void SetOpak(const std::string& value) { WriteText("opak", value); }
    void SetPodm_odp(const std::string& value) { WriteText("podm-odp", value); }
    void SetIlosc_subst(const std::string& value) { WriteText("ilosc-subst", value); }
    void SetLb_sztuk(const std::string& value) { WriteText("lb-sztuk", value); }
    void SetStatus(const std::string& value) { WriteText("status", value); }
};
using IXMLPozycjaType = TXMLPozycjaType;

// The root's "pozycja" children.
class TXMLPozycjaTypeList : public TXMLBindingList<TXMLPozycjaType> {};
using IXMLPozycjaTypeList = TXMLPozycjaTypeList;

// "komunikat"
class TXMLKomunikatType : public TXMLNode {
public:
    std::string GetTyp() { return ReadText("typ"); }
    std::string GetWersja() { return ReadText("wersja"); }
    int32_t GetOddz_nfz() { return ReadInt32("oddz-nfz"); }
    std::string GetCzas_gen() { return ReadText("czas-gen"); }
    int32_t GetWer_tech() { return ReadInt32("wer-tech"); }
    TXMLSlow_nadrzType* GetSlow_nadrz() { return ChildAs<TXMLSlow_nadrzType>("slow_nadrz"); }
    TXMLPozycjaTypeList* GetPozycja() { return FPozycja; }
    void SetTyp(const std::string& value) { WriteText("typ", value); }
    void SetWersja(const std::string& value) { WriteText("wersja", value); }
    void SetOddz_nfz(int32_t value) { WriteInt32("oddz-nfz", value); }
    void SetCzas_gen(const std::string& value) { WriteText("czas-gen", value); }
    void SetWer_tech(int32_t value) { WriteInt32("wer-tech", value); }
    void AfterConstruction() override {
        RegisterChildNode<TXMLSlow_nadrzType>("slow_nadrz");
        RegisterChildNode<TXMLPozycjaType>("pozycja");
        FPozycja = CreateCollection<TXMLPozycjaTypeList>("pozycja");
    }

private:
    TXMLPozycjaTypeList* FPozycja = nullptr;
};
using IXMLKomunikatType = TXMLKomunikatType;

// The root of a loaded drug list; a document whose root element is not
// "komunikat" is refused (qel::Error) and nothing is bound.
TXMLKomunikatType* GetKomunikat(TXMLDocument& doc);
// A drug list: "typ" "PRH", letter case as written.
bool ListaLekow(TXMLKomunikatType& komunikat);

} // namespace qel::Chemioterapia

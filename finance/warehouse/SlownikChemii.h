#pragma once
// Binding of the NFZ chemotherapy dictionary file (root "komunikat", no
// namespace, "typ" "CZS" or "CZS-PUB"): the units of measure of the
// substances and the substance groups. The tariffs a group may hold
// ("taryfa") are not modelled. Text attributes read empty when absent;
// integer attributes raise the runtime's conversion error when missing or
// not a number.
#include "QelXmlBinding.h"

#include <string>

namespace qel::SlownikChemii {

// "jedn_miary": a unit of measure
class TXMLJedn_miaryType : public TXMLNode {
public:
    int32_t GetKod() { return ReadInt32("kod"); }
    std::string GetNazwa() { return ReadText("nazwa"); }
    std::string GetStatus() { return ReadText("status"); }
    void SetKod(int32_t value) { WriteInt32("kod", value); }
    void SetNazwa(const std::string& value) { WriteText("nazwa", value); }
    void SetStatus(const std::string& value) { WriteText("status", value); }
};
using IXMLJedn_miaryType = TXMLJedn_miaryType;

// "slow_jedn_miar": items "jedn_miary"
class TXMLSlow_jedn_miarType : public TXMLNodeCollection {
public:
    TXMLJedn_miaryType* Items(int index) { return ItemAs<TXMLJedn_miaryType>(index); }
    TXMLJedn_miaryType* Add() { return AddAs<TXMLJedn_miaryType>(); }
    TXMLJedn_miaryType* Insert(int index) { return InsertAs<TXMLJedn_miaryType>(index); }
    void AfterConstruction() override {
        SetItem<TXMLJedn_miaryType>("jedn_miary");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLSlow_jedn_miarType = TXMLSlow_jedn_miarType;

// "poz_slow": a substance group
class TXMLPoz_slowType : public TXMLNode {
public:
    int32_t GetKod() { return ReadInt32("kod"); }
    std::string GetNazwa() { return ReadText("nazwa"); }
    int32_t GetJednostka() { return ReadInt32("jednostka"); }
    std::string GetStatus() { return ReadText("status"); }
    void SetKod(int32_t value) { WriteInt32("kod", value); }
    void SetNazwa(const std::string& value) { WriteText("nazwa", value); }
    void SetJednostka(int32_t value) { WriteInt32("jednostka", value); }
    void SetStatus(const std::string& value) { WriteText("status", value); }
};
using IXMLPoz_slowType = TXMLPoz_slowType;

// The root's "poz_slow" children.
class TXMLPoz_slowTypeList : public TXMLBindingList<TXMLPoz_slowType> {};
using IXMLPoz_slowTypeList = TXMLPoz_slowTypeList;

// "komunikat"
class TXMLKomunikatType : public TXMLNode {
public:
    std::string GetTyp() { return ReadText("typ"); }
    std::string GetWersja() { return ReadText("wersja"); }
    std::string GetKod_slow() { return ReadText("kod_slow"); }
    std::string GetRodz_dystr() { return ReadText("rodz_dystr"); }
    int32_t GetRok() { return ReadInt32("rok"); }
    int32_t GetWer_tech() { return ReadInt32("wer_tech"); }
    int32_t GetWer_rob() { return ReadInt32("wer_rob"); }
    std::string GetSymbol() { return ReadText("symbol"); }
    std::string GetNazwisko() { return ReadText("nazwisko"); }
    std::string GetImie() { return ReadText("imie"); }
    std::string GetData_pub() { return ReadText("data_pub"); }
    std::string GetData_obow() { return ReadText("data_obow"); }
    std::string GetData_gen() { return ReadText("data_gen"); }
    TXMLSlow_jedn_miarType* GetSlow_jedn_miar() { return ChildAs<TXMLSlow_jedn_miarType>("slow_jedn_miar"); }
    TXMLPoz_slowTypeList* GetPoz_slow() { return FPoz_slow; }
    void SetTyp(const std::string& value) { WriteText("typ", value); }
    void SetWersja(const std::string& value) { WriteText("wersja", value); }
    void SetKod_slow(const std::string& value) { WriteText("kod_slow", value); }
    void SetRodz_dystr(const std::string& value) { WriteText("rodz_dystr", value); }
    void SetRok(int32_t value) { WriteInt32("rok", value); }
    void SetWer_tech(int32_t value) { WriteInt32("wer_tech", value); }
    void SetWer_rob(int32_t value) { WriteInt32("wer_rob", value); }
    void SetSymbol(const std::string& value) { WriteText("symbol", value); }
    void SetNazwisko(const std::string& value) { WriteText("nazwisko", value); }
    void SetImie(const std::string& value) { WriteText("imie", value); }
    void SetData_pub(const std::string& value) { WriteText("data_pub", value); }
    void SetData_obow(const std::string& value) { WriteText("data_obow", value); }
    void SetData_gen(const std::string& value) { WriteText("data_gen", value); }
    void AfterConstruction() override {
        RegisterChildNode<TXMLSlow_jedn_miarType>("slow_jedn_miar");
        RegisterChildNode<TXMLPoz_slowType>("poz_slow");
        FPoz_slow = CreateCollection<TXMLPoz_slowTypeList>("poz_slow");
    }

private:
    TXMLPoz_slowTypeList* FPoz_slow = nullptr;
};
using IXMLKomunikatType = TXMLKomunikatType;

// The root of a loaded dictionary file; a document whose root element is
// not "komunikat" is refused (qel::Error) and nothing is bound.
TXMLKomunikatType* GetKomunikat(TXMLDocument& doc);
// A dictionary of substance groups: "typ" "CZS" or "CZS-PUB" and
// "kod_slow" "GRS", letter case as written.
bool SlownikGrupSubstancji(TXMLKomunikatType& komunikat);

} // namespace qel::SlownikChemii

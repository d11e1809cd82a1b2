#pragma once
// The load step of a model as the hall rules run it (tables, then each save file read, or its
// defaults built and parsed), for the model tests and the benchmarks.
#include "data/Account.h"
#include "data/Campaign.h"
#include "data/Pet.h"
#include "data/VIT.h"

namespace datatest {

inline Account* loadAccount() {
    Account* a = Account::instance();
    a->readUnlockConfigFile();
    a->readJobConfigFile();
    a->readUplevelConfigFile();
    if (!a->readJson()) {
        a->save2EmptyCoreStr();
        a->parseJson();
    }
    if (!a->readUnlockJson()) {
        a->save2EmptyUnlockStr();
        a->parseUnlockJson();
    }
    if (!a->readJobJson()) {
        a->save2EmptyJobStr();
        a->parseJobJson();
    }
    return a;
}

inline Campaign* loadCampaign() {
    Campaign* c = Campaign::instance();
    c->readEverydayConfig();
    c->readActiveMissionConfig();
    c->readActiveBoxConfig();
    c->readBoundMissionConfig();
    c->readBoundPackageConfig();
    if (!c->readCampaignJson()) {
        c->save2EmptyCampaignJson();
        c->parseCampaignJson();
    }
    if (!c->readActiveJson()) {
        c->save2EmptyActiveJson();
        c->parseActiveJson();
    }
    if (!c->readMissionJson()) {
        c->save2EmptyMissionJson();
        c->parseMissionJson();
    }
    c->checkTip();
    return c;
}

inline Pet* loadPet() {
    Pet* p = Pet::instance();
    p->readPetConfigFile();
    p->readLevelConfigFile();
    if (!p->readPetJson()) {
        p->save2EmptyPetStr();
        p->parsePetJson();
    }
    if (!p->readJson()) {
        p->save2EmptyCoreStr();
        p->parseJson();
    }
    p->checkTip();
    return p;
}

inline VIT* loadVIT() {
    VIT* v = VIT::instance();
    if (!v->readJson()) {
        v->save2EmptyCoreStr();
        v->parseJson();
    }
    return v;
}

} // namespace datatest

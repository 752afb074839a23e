#pragma once
// The girls' saved record. Here: which girl is current, kept in the settings store under
// "selected_model_id" and read afresh on every call.

#include <string>

#include "LumoFramework/ZembraLibrary/utils/SingleTon.h"

class RoleManager : public SingleTon<RoleManager> {
public:
    ~RoleManager() override;

    // The current girl's id, 1 to 4: the stored text read as a decimal number (default "1").
    int getLatestModel();
    // "emma", "lisa", "sara" or "ann" for ids 1 to 4; "emma" (logged) for any other stored id.
    std::string getLatestModelName();

private:
    friend class SingleTon<RoleManager>;
    RoleManager();
};

#include "GameState.h"

#include "Check.h"
#include "DataFiles.h"

namespace modProg {

void InitTables(GameState& g)
{
    g.MarkName = {"火", "地", "風", "水"};
    g.NumberName = {"１", "２", "３", "４", "５", "６", "７", "８", "９", "10", "11", "12", "13"};

    g.Chara[0].Name = "リシア";
    g.Chara[0].Picture = DataFiles::kLisia;
    g.Chara[0].Talk = {"どのカードを出そうかしら…", "これでどうかしら？", "ここはこのカードね", "うーん、悩むわ…"};

    g.Chara[1].Name = "ゾルタ";
    g.Chara[1].Picture = DataFiles::kZolta;
    g.Chara[1].Talk = {"ここは悩みどころやな", "あーどないしょうか…", "男は度胸、女は愛嬌や！", "ここはこれでいこか"};

    g.Chara[2].Name = "トキマル";
    g.Chara[2].Picture = DataFiles::kTokimaru;
    g.Chara[2].Talk = {"この札にするでござる", "さて、どう動くかのう…", "これでどうでござろう？",
                       "それがしだって悩むときはある…"};

    // The human never speaks, so seat 3 gets a name and a picture only.
    g.Chara[3].Name = "あなた";
    g.Chara[3].Picture = DataFiles::kPlayer;

    g.PhaseLeft = {8, 408, 408, 8};
    g.PhaseTop = {8, 8, 208, 208};

    for (int seat = 0; seat < 4; ++seat) {
        g.TeamOf[seat] = static_cast<std::int16_t>(1 - (seat % 2));
    }
}

std::string CardName(const GameState& g, CardCode code)
{
    TREVANTA_CHECK(code >= 0 && code / 100 < 4 && code % 100 < 13, "CardName of a code that is no card");
    const int suit = code / 100;
    const int rank = code % 100;
    std::string name = g.MarkName[suit];
    name += g.NumberName[rank];
    return name;
}

} // namespace modProg

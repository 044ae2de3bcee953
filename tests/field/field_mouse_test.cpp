// The mouse on the field: the role under the pointer and the cursor it shows, a click that talks
// (or opens the menu from its icon), and the held button that walks the leader toward the pointer.
#include <cmath>
#include <utility>

#include "core/flags.h"
#include "core/game_flags.h"
#include "core/game_state_words.h"
#include "field/field_controller.h"
#include "field/map_file.h"
#include "field/minimap.h"
#include "ui/cursor.h"
#include "field/role_move.h"
#include "field/role_pick.h"
#include "field/role_talk_start.h"
#include "g3d/g3d_view.h"
#include "g3d/geometry.h"
#include "g3d/ground_math.h"
#include "script/talk_interpreter.h"
#include "script/talk_queue.h"
#include "tests/field/field_controller_fixture.h"
#include "ui/menu/menu_system.h"

namespace {
using walk_test::FieldController;

constexpr std::uint32_t pickable = 0x2000;  // one of the bits that lets the mouse find a role
constexpr std::uint32_t under_mouse = 0x2000000;
constexpr int cursor_examine = 8, cursor_talk = 10;

class FieldMouse : public FieldController {
 protected:
  // A view from behind and above the leader, looking along +z over the field.
  FieldMouse() {
    g3d_view_set_current(&view_);
    g3d_view_look_at(300, 600, -800, 1, 300, 30, 500, 1);
    g3d_view_set_projection(0, 0, 640, 480, 10.0f, 200.0f, 10000.0f);
  }
  ~FieldMouse() override {
    g3d_view_set_current(nullptr);
    if (minimap_shown_) {
      minimap_mode() = 0;
      apply_minimap_mode();
      minimap.SetRect(10, 10, 160, 160);
      map_record.map_flags = 0;
    }
  }
  // The map's minimap shown, its box from (10, 10) 160 pixels square, the leader at (100, 500) and
  // the pointer resting on the box at (50, 50); the display and the box go back as the field
  // starts them when the test ends.
  void show_minimap() {
    minimap_shown_ = true;
    map_record.map_flags = map_has_minimap;
    clear_flag(flag_minimap_hidden);
    minimap.SetRect(10, 10, 160, 160);
    p().X = 100, p().Z = 500;
    grp_input.set_mouse_pos(50, 50);
  }
  // The pointer on the middle of the role's box.
  void point_at(const MapRole& r) {
    G3dVector at{r.X, r.Y + 30, r.Z, 1}, s{};
    g3d_project_point(&at, &s);
    ASSERT_TRUE(s.x > 0 && s.x < 640 && s.y > 0 && s.y < 480) << s.x << ", " << s.y;
    grp_input.set_mouse_pos(int(s.x), int(s.y));
  }
  int add_talker(float x, float z, std::uint32_t state) {
    const int i = add_role(std::uint16_t(200 + gmMapRoleCount), x, 0, z, state);
    role(i).TALK = 33;
    return i;
  }
  G3dView view_{};
  bool minimap_shown_ = false;
};

TEST_F(FieldMouse, TheRoleUnderThePointerPicksTheCursor) {
  struct Case {
    const char* what;
    std::uint32_t state;
    std::uint16_t talk;
    bool developer;
    bool picked;
    int cursor;
    std::uint16_t id = 0;  // 0: a role of the map's own numbers
  } cases[] = {
      {"a person to talk to", pickable, 33, false, true, cursor_talk},
      {"a role that talks at once", 0x400, 33, false, true, cursor_examine},
      {"a role met by walking into it", pickable | state_touch_talk, 33, false, true, 0},
      {"a role without a talk", pickable, 0, false, false, -1},
      {"a role the mouse never finds", 0, 33, false, false, -1},
      {"a role kept from the mouse", pickable | 0x200, 33, false, false, -1},
      {"the same role for the developer", pickable | 0x200, 33, true, true, cursor_talk},
      {"a role of the party's numbers", pickable, 33, false, false, -1, party_role_limit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gmMapRoleCount = 1;
    const int v = add_talker(250, 500, c.state);
    role(v).TALK = c.talk;
    if (c.id != 0) role(v).RoleID = c.id;
    if (c.developer) set_flag(flag_debug_overlay);
    point_at(role(v));
    frame();
    EXPECT_EQ(debug_picked_role, c.picked ? v : -1);
    EXPECT_EQ((role(v).STATE & under_mouse) != 0, c.picked);
    const int sector = cursor_sector_qq(get_screen_angle(grp_input.mouse_x(), grp_input.mouse_y(), 320, 240));
    EXPECT_EQ(cursor_act.qq, c.picked ? c.cursor : sector);
    clear_flag(flag_debug_overlay);
    grp_input.set_mouse_pos(5, 5);
    frame();
    EXPECT_EQ(debug_picked_role, -1) << "the pointer left it";
    EXPECT_FALSE(role(v).STATE & under_mouse);
  }
}

// On a map whose list of roles is full the pointer finds the role under it and lets it go again
// (the sanitizer build sees any record touched past the list).
TEST_F(FieldMouse, OnAFullMapThePointerStillPicksTheRole) {
  gmMapRoleCount = 1;
  const int v = add_talker(250, 500, pickable);
  for (int i = gmMapRoleCount; i < map_role_capacity; ++i) gmMapRole[i] = MapRole{};
  gmMapRoleCount = map_role_capacity;
  point_at(role(v));
  frame();
  EXPECT_EQ(debug_picked_role, v);
  EXPECT_EQ(cursor_act.qq, cursor_talk);
  grp_input.set_mouse_pos(5, 5);
  frame();
  EXPECT_EQ(debug_picked_role, -1);
  EXPECT_FALSE(role(v).STATE & under_mouse);
  gmMapRoleCount = 1;
}

// The pointer finds a role over its box alone (100 wide, 150 high here), the box enlarged by the
// role's scale: not beside it, nor just over its top, where the line of sight passes the top face
// a little behind the box.
TEST_F(FieldMouse, ThePointerFindsARoleOverItsBoxAlone) {
  const struct {
    const char* what;
    float scale, dx, y;  // the point under the pointer, from the role's foot
    bool found;
  } cases[] = {
      {"inside its side", 0, 40, 75, true},   {"beside it", 0, 75, 75, false},
      {"under its top", 0, 0, 130, true},     {"just over its top", 0, 0, 174, false},
      {"beside it, twice its size", 1, 75, 75, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    gmMapRoleCount = 1;
    const int v = add_talker(250, 500, pickable);
    role(v).anim.box = {{-50, 0, -50, 0}, {50, 150, 50, 0}};
    role(v).scale = c.scale;
    G3dVector at{role(v).X + c.dx, c.y, role(v).Z, 1}, s{};
    g3d_project_point(&at, &s);
    const int found = pick_nearest_role(s.x, s.y, false, [](const MapRole& r, int) { return r.RoleID != 0; });
    EXPECT_EQ(found, c.found ? v : -1);
  }
}

TEST_F(FieldMouse, AClickTalksToARoleWithin350AndTurnsTheLeaderToIt) {
  struct Case {
    const char* what;
    float x, z;
    std::uint32_t state;
    bool talks;
    std::uint16_t id = 0;  // 0: a role of the map's own numbers
    std::uint16_t talk = 33;
  } cases[] = {
      {"150 away", 250, 500, pickable, true},
      {"400 away", 500, 500, pickable, false},
      {"never chosen by a click", 250, 500, pickable | state_never_clicked, false},
      {"a role of the party's numbers", 250, 500, pickable, false, party_role_limit},
      {"a role without a talk", 250, 500, pickable, false, 0, 0},
      {"a role whose talk is number 1", 250, 500, pickable, true, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gmMapRoleCount = 1;
    p().STATE &= ~state_held;
    p().DIR = 0;
    talk_partner_index = -1;
    const int v = add_talker(c.x, c.z, c.state);
    if (c.id != 0) role(v).RoleID = c.id;
    role(v).TALK = c.talk;
    point_at(role(v));
    frame({key_mouse1});
    EXPECT_EQ(talk_partner_index, c.talks ? v : -1);
    EXPECT_EQ((p().STATE & state_held) != 0, c.talks);
    // Facing +x, toward the role, only when the talk starts.
    EXPECT_NEAR(p().DIR, c.talks ? 90 : 0, 0.01);
    EXPECT_FLOAT_EQ(p().X, 100) << "a click alone never walks";
    frame();
  }
}

// A talk may hand the lead to any entry of the role table: a role in the first entry is then
// shown the talk cursor and talked to by a click like any other.
TEST_F(FieldMouse, AClickTalksToARoleInTheTablesFirstEntry) {
  gmMapRoleCount = 1;
  const int v = add_talker(250, 500, pickable);
  std::swap(role(0), role(v));
  leader = v, player_role_index = v;
  talk_partner_index = -1;
  point_at(role(0));
  frame();
  EXPECT_EQ(cursor_act.qq, cursor_talk) << "the pointer over it shows the talk cursor";
  EXPECT_TRUE(role(0).STATE & under_mouse);
  frame({key_mouse1});
  EXPECT_EQ(talk_partner_index, 0);
  EXPECT_TRUE(p().STATE & state_held);
}

// A click that finds neither the menu icon nor a role leaves the rest of the frame's input to run:
// Up held with it walks the leader. A click on a role, even one too far to talk to, ends the frame.
TEST_F(FieldMouse, OnlyAClickOnARoleEndsTheFramesInput) {
  struct Case {
    const char* what;
    bool role_under_pointer;
    bool walks;
  } cases[] = {{"open ground", false, true}, {"a role 400 away", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gmMapRoleCount = 1;
    talk_partner_index = -1;
    p().X = 100, p().Z = 500;
    grp_input.set_mouse_pos(320, 300);
    if (c.role_under_pointer) point_at(role(add_talker(500, 500, pickable)));
    frame({key_mouse1, key_up});
    const bool moved = p().X != 100.0f || p().Z != 500.0f;
    EXPECT_EQ(moved, c.walks);
    EXPECT_EQ(talk_partner_index, -1);
    frame();
  }
}

// A clicked role keeps its pose for the talk's end and the cursor turns busy; a role that talks
// at once (0x400) is queued without turning and the cursor is the plain one. Either way the
// leader stops in his standing pose (QQ 0) to talk.
TEST_F(FieldMouse, AClickedRoleKeepsItsPoseAndTheCursorShowsTheTalk) {
  const struct {
    std::uint32_t state;
    bool turns;
    std::uint16_t cursor;
  } cases[] = {{pickable, true, 9}, {pickable | 0x400, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    gmMapRoleCount = 1;
    p().STATE &= ~state_held;
    p().anim.qq = 5;  // a walking pose
    talk_partner_index = -1;
    clear_talks_proc();
    const int v = add_talker(250, 500, c.state);
    role(v).anim.qq = 7;
    role(v).anim.delay = 4;
    point_at(role(v));
    frame({key_mouse1});
    EXPECT_EQ(cursor_act.qq, c.cursor);
    EXPECT_EQ((role(v).STATE & state_turning) != 0, c.turns);
    EXPECT_EQ(p().anim.qq, 0) << "the leader stands to talk";
    // A turning role's talk is queued when its turn ends; one that talks at once is queued now.
    EXPECT_EQ(find_talks_proc(role(v).RoleID), c.turns ? 0 : role(v).TALK);
    if (c.turns) {
      EXPECT_EQ(*role_var(role(v), 3), 7) << "the pose the talk's end gives back";
      EXPECT_EQ(*role_var(role(v), 4), 4);
      EXPECT_EQ(role(v).turned_to_talk, 1);
    }
    frame();
  }
  clear_talks_proc();
}

// The menu icon answers a click inside x 570-639, y 2-49, unless the player's bounds rectangle
// is on.
TEST_F(FieldMouse, AClickOnTheMenuIconOpensTheMenu) {
  const struct {
    int x, y;
    bool bounds, opens;
  } cases[] = {{600, 20, false, true},  {570, 2, false, true},   {639, 49, false, true},
               {569, 20, false, false}, {600, 50, false, false}, {600, 20, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + (c.bounds ? " bounds on" : ""));
    role_bounds.on = c.bounds ? 1 : 0;
    grp_input.set_mouse_pos(c.x, c.y);
    frame({key_mouse1});
    EXPECT_EQ(GameMode, c.opens ? mode_menu : mode_field);
    if (GameMode == mode_menu) SFLB_call_menu_system(MODE_LEAVE, 0, 0);
    GameMode = mode_field;
    frame();
  }
  role_bounds.on = 0;
}

TEST_F(FieldMouse, TheHeldButtonWalksTowardThePointer) {
  struct Case {
    const char* what;
    int mouse_x, mouse_y;
    bool outside_eye;
    float mouse_angle;
  } cases[] = {
      {"pointer right of the centre", 420, 240, false, 90},
      {"pointer above the centre", 320, 100, false, 180},
      {"pointer left, eye set from outside", 220, 240, true, 270},
  };
  constexpr float stored_heading = 33;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.outside_eye) field_camera.set_mode(camera_mode_outside_eye);
    p().X = 100, p().Z = 500;
    grp_input.set_mouse_pos(c.mouse_x, c.mouse_y);
    frame({key_mouse1});
    EXPECT_FLOAT_EQ(p().X, 100) << "the press itself does not walk";
    // The heading of the last frame without a turn; with the eye set from outside, the heading
    // from the eye to the leader instead.
    field_camera_state.current_angles[1] = stored_heading;
    const float heading = c.outside_eye ? field_camera.heading_to(p().X, p().Y, p().Z) : stored_heading;
    frame({key_mouse1});
    const float dir = std::fmod(c.mouse_angle + heading, 360.0f);
    EXPECT_NEAR(p().DIR, dir, 0.01);
    float dx = 0, dz = 0;
    walk_step(dir, 5, 5, &dx, &dz);
    EXPECT_NEAR(p().X, 100 + dx, 0.01);
    EXPECT_NEAR(p().Z, 500 + dz, 0.01);
    frame();
    field_camera.set_mode(camera_mode_orbit);
  }
}

// The minimap's box follows the held left button and stays where it is let go; the pointer over
// it shows its own cursor, and the press never walks the leader. A double click cycles its display.
TEST_F(FieldMouse, TheMinimapIsDraggedByTheMouseAndADoubleClickCyclesIt) {
  show_minimap();
  frame({key_mouse1});
  EXPECT_EQ(cursor_act.qq, 12);
  grp_input.set_mouse_pos(70, 55);
  frame({key_mouse1});
  EXPECT_EQ(minimap.left(), 30);
  EXPECT_EQ(minimap.top(), 15);
  EXPECT_EQ(minimap.right(), 180);
  EXPECT_EQ(minimap.bottom(), 165);
  EXPECT_FLOAT_EQ(p().X, 100);
  EXPECT_FLOAT_EQ(p().Z, 500);
  grp_input.set_mouse_pos(80, 75);
  frame({key_mouse1});
  EXPECT_EQ(minimap.left(), 40) << "each frame moves it by the pointer's move since the last";
  EXPECT_EQ(minimap.top(), 35);
  grp_input.set_mouse_pos(70, 55);
  frame({key_mouse1});
  frame();  // let go
  grp_input.set_mouse_pos(300, 300);
  frame();
  EXPECT_EQ(minimap.left(), 30) << "the box stays where it was let go";
  EXPECT_EQ(minimap.bottom(), 165);

  const std::uint32_t mode = minimap_mode();
  grp_input.set_mouse_pos(50, 50);
  now_ += 200;
  grp_input.update_key(now_, key_mouse1, 1);
  grp_input.update_key(now_ + 10, key_mouse1, 0);
  grp_input.update_key(now_ + 20, key_mouse1, 1);
  run_field();
  EXPECT_NE(minimap_mode(), mode) << "a double click on the box cycles the display";
  frame();
}

// With the talk queue full (two talks waiting) a role's talk is not queued. A click on a role that
// talks at once still gives back the plain cursor; on one that keeps its direction it shows the
// busy cursor and reports the failed talk. Space leaves the cursor the pointer chose over either
// and reports nothing of its own.
TEST_F(FieldMouse, ARoleTheFullTalkQueueRefusesAnswersAClickAndSpaceApart) {
  constexpr std::uint32_t talks_at_once = 0x400, keeps_direction = 0x1000;
  const std::string failed = "add_talks_proc\xA5\xA2\xB1\xD1!!";  // add_talks_proc失敗!!
  const struct {
    const char* what;
    std::uint32_t state;
    KeyCode key;
    std::uint16_t cursor;
    int reports;
  } cases[] = {{"a click on a role that talks at once", talks_at_once, key_mouse1, 0, 0},
               {"Space by a role that talks at once", talks_at_once, key_space, cursor_examine, 0},
               {"a click on a role that keeps its direction", keeps_direction, key_mouse1, 9, 1},
               {"Space by a role that keeps its direction", keeps_direction, key_space, cursor_talk, 0}};
  auto failures = [&] {
    int n = 0;
    for (const std::string& line : messages()) n += line.find(failed) != std::string::npos;
    return n;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    gmMapRoleCount = 1;
    p().STATE &= ~state_held;
    p().X = 100, p().Z = 500, p().DIR = 90;
    clear_talks_proc();
    for (std::uint16_t id : {900, 901}) {
      MapRole waiting;
      waiting.RoleID = id;
      waiting.TALK = 5;
      ASSERT_EQ(add_talks_proc(&waiting), 1);
    }
    const int v = add_talker(180, 500, pickable | c.state);
    point_at(role(v));
    const int before = failures();
    talk_partner_index = -1;
    frame({c.key});
    EXPECT_EQ(talk_partner_index, c.state == keeps_direction ? v : -1) << "the talk it starts";
    EXPECT_EQ(find_talks_proc(role(v).RoleID), 0) << "the queue is full";
    EXPECT_EQ(cursor_act.qq, c.cursor);
    EXPECT_EQ(failures() - before, c.reports);
    frame();
  }
  clear_talks_proc();
}

// A clicked role remembers the way it faced and turns to face the leader (on the leader's own
// point, the opposite of his direction); the talk is queued when the turn ends, even for a role
// whose talk a script was to start, and the talk's end turns it back the way it faced. A role
// that keeps its direction is queued at once without turning; a role still turning from another
// talk does not answer the click.
TEST_F(FieldMouse, AClickedRoleFacesTheLeaderForTheTalkAndTurnsBackAfter) {
  constexpr std::uint32_t keeps_direction = 0x1000, script_starts_talk = 0x80000, turning = 0x40000;
  constexpr float faced = 45, kept_before = 10, turn_before = 100;  // the role's, before the click
  auto talks_run = [&] {
    int n = 0;
    for (const std::string& line : messages()) n += line.find("Talk[33]") != std::string::npos;
    return n;
  };
  const struct {
    const char* what;
    float x;  // the role's place on the leader's line, z 500
    std::uint32_t state;
    bool talks, turns;
    float turn_dir;  // the way the role turns to (or keeps)
  } cases[] = {
      {"a role to the leader's right", 250, 0, true, true, 270},
      {"a role on the leader's own point", 100, 0, true, true, 30 + 180},
      {"a role that keeps its direction", 250, keeps_direction, true, false, faced},
      {"a role still turning", 250, turning, false, true, turn_before},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    gmMapRoleCount = 1;
    p().STATE &= ~state_held;
    p().X = 100, p().Z = 500, p().DIR = 30;
    talk_partner_index = -1;
    clear_talks_proc();
    const int v = add_talker(c.x, 500, pickable | script_starts_talk | c.state);
    MapRole& r = role(v);
    r.DIR = faced, r.kept_dir = kept_before, r.turn_dir = turn_before;
    point_at(r);
    frame({key_mouse1});
    EXPECT_EQ(talk_partner_index, c.talks ? v : -1);
    EXPECT_EQ((p().STATE & state_held) != 0, c.talks);
    EXPECT_FLOAT_EQ(r.kept_dir, c.talks ? faced : kept_before);
    EXPECT_FLOAT_EQ(r.turn_dir, c.turn_dir);
    EXPECT_EQ((r.STATE & turning) != 0, c.turns);
    EXPECT_EQ((r.STATE & script_starts_talk) == 0, c.talks);
    EXPECT_EQ(find_talks_proc(r.RoleID), c.talks && !c.turns ? r.TALK : 0);
    if (c.talks) {
      const int ran = talks_run();
      update_field_roles();
      EXPECT_FLOAT_EQ(r.DIR, c.turn_dir) << "the turn has ended";
      EXPECT_EQ(talks_run(), ran + 1) << "the queued talk ran (and found no script)";
      turn_speaker_back(r);
      EXPECT_FLOAT_EQ(r.turn_dir, faced) << "the talk's end turns it back";
    }
    frame();  // the button let go
  }
  clear_talks_proc();
  talk_partner_index = -1;
  p().STATE &= ~state_held;
}

// The pointer resting over the minimap shows the minimap's cursor; once a drag of the box is let
// go the field's keys act again. M cycles the display: translucent at level 5, hidden, and back to
// opaque at level 0.
TEST_F(FieldMouse, TheMinimapsCursorItsLetGoAndItsDisplayKey) {
  show_minimap();
  frame();
  EXPECT_EQ(cursor_act.qq, 12) << "the pointer resting over the box";
  frame({key_mouse1});
  frame();  // let go
  grp_input.set_mouse_pos(300, 300);
  frame({key_up});
  EXPECT_NE(p().Z, 500.0f) << "the leader walks again";
  frame();
  const struct {
    std::uint32_t mode;
    bool translucent, hidden;
    int alpha;
  } presses[] = {{1, true, false, 5}, {2, true, true, 5}, {0, false, false, 0}};
  for (const auto& m : presses) {
    SCOPED_TRACE(m.mode);
    frame({'m'});
    EXPECT_EQ(minimap_mode(), m.mode);
    EXPECT_EQ(minimap.IsTranslucent() != 0, m.translucent);
    EXPECT_EQ(test_flag(flag_minimap_hidden) != 0, m.hidden);
    EXPECT_EQ(minimap.alpha_level(), m.alpha);
    frame();  // let go
  }
}

// While the right button turns the camera the cursor shows the turn.
TEST_F(FieldMouse, TheRightButtonTurnsTheCameraUnderTheTurnCursor) {
  grp_input.set_mouse_pos(300, 300);
  frame({key_mouse2});
  grp_input.set_mouse_pos(340, 300);
  frame({key_mouse2});
  EXPECT_EQ(cursor_act.qq, 11);
  frame();
}

}  // namespace

# Checks that the floors hold: each row compiles, with a module's own include flags, one of its
# headers and then a header of a floor it must not see, and expects the compiler to stop at the
# second one. A row fails when the wrong-way header is found after all (an include root grew
# too wide) or when the module's own header is not (the include roots broke).
#
#   module               its own header                     a header it must not see
set(VEXA_FLOOR_CHECKS
    "vexa_engine_log     engine/log/Log.h                   engine/core/Object.h"
    "vexa_engine_core    engine/core/World.h                engine/data/DataStore.h"
    "vexa_engine_data    engine/data/DataStore.h            engine/render/Sprite.h"
    "vexa_engine_input   engine/input/Input.h               engine/platform/Platform.h"
    "vexa_engine_platform engine/platform/Platform.h        engine/ui/Canvas.h"
    "vexa_engine_render  engine/render/Camera.h             engine/ui/Canvas.h"
    "vexa_engine_ui      engine/ui/Canvas.h                 game/core/GameManager.h"
    "vexa_game_pool      game/pool/ObjectPool.h             game/core/GameManager.h"
    "vexa_game           game/core/GameManager.h            examples/demo/DemoMover.h"
    "vexa_examples       examples/demo/DemoMover.h          game/core/GameManager.h"
)

foreach(row IN LISTS VEXA_FLOOR_CHECKS)
    string(REGEX REPLACE " +" ";" row "${row}")
    list(GET row 0 module)
    list(GET row 1 own)
    list(GET row 2 wrong)
    set(probe ${PROJECT_BINARY_DIR}/floor_checks/${module}.cpp)
    file(WRITE ${probe} "#include \"${own}\"\n#include \"${wrong}\"\n")
    set(includes "$<TARGET_PROPERTY:${module},INCLUDE_DIRECTORIES>")
    add_test(NAME floors.${module}
        COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only
                "$<$<BOOL:${includes}>:-I$<JOIN:${includes},;-I>>" ${probe}
        COMMAND_EXPAND_LISTS)
    string(REPLACE "." "\\." wrong_pattern "${wrong}")
    set_tests_properties(floors.${module} PROPERTIES
        PASS_REGULAR_EXPRESSION "${wrong_pattern}: No such file or directory")
endforeach()

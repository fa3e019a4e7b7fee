#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Bad data: the message names the file and the JSON path ("data/scenes/demo.json: /objects/2/
// components/0/type: unknown component type 'Mover'").
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace engine

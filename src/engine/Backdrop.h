#pragma once

#include <string>

class Graphics;

// A picture stretched over the whole logical picture.
class Backdrop {
public:
    explicit Backdrop(std::string const& file);
    virtual ~Backdrop() = default;

    virtual void update();
    void draw(Graphics& graphics) const;

private:
    std::string file;
};

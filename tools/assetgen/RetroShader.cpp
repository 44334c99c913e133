// Source text of resources/retro_screen.fs, and of the browser's version of it.
#include "RetroShader.hpp"

// Hands out the retro effect as two GLSL source strings, one for desktop OpenGL and one for WebGL;
// nothing is compiled or drawn here. Both shaders take the same steps in the same order: colour
// fringe, scanlines, vignette, then tint with opaque alpha. Each string carries its own copy of
// the three strength constants, so a change to the look has to be made in both.
const char* RetroScreenShaderSource() {
    // The #version line must come before any other GLSL statement, so it starts right after the
    // opening parenthesis. At strength 1 odd rows are multiplied by 0.9, at 0.5 by 0.95. The
    // vignette starts 0.35 from the centre in texture coordinates; a corner lies about 0.707 away,
    // where smoothstep gives about 0.89 and the picture darkens by about 25 percent.
    return R"glsl(#version 330

// VELKORA retro screen: faint scanlines, a soft vignette and a slight colour fringe.
// Every pixel of the frame stays where it is, at any window size: the effect works on the
// frame's own rows and columns, so the scanlines belong to its 720 lines.

in vec2 fragTexCoord;
in vec4 fragColor;

uniform sampler2D texture0;
uniform vec4 colDiffuse;
// How strongly the effect marks the picture, as the player set it: 1 full, 0.5 soft, 0 the
// frame exactly as drawn. A game that never sets it gets the full effect.
uniform float strength = 1.0;

out vec4 finalColor;

// Every other row of pixels is this much darker.
const float scanlineDepth = 0.10;
// The corners are at most this much darker than the centre.
const float vignetteStrength = 0.28;
// Red borrows this share from the pixel on its left, blue from the pixel on its right.
const float fringeShare = 0.3;

void main()
{
    vec2 size = vec2(textureSize(texture0, 0));
    vec2 texel = vec2(1.0/size.x, 0.0);
    vec4 centre = texture(texture0, fragTexCoord);

    float red = mix(centre.r, texture(texture0, fragTexCoord - texel).r, fringeShare*strength);
    float blue = mix(centre.b, texture(texture0, fragTexCoord + texel).b, fringeShare*strength);
    vec3 colour = vec3(red, centre.g, blue);

    float row = floor(fragTexCoord.y*size.y);
    colour *= 1.0 - scanlineDepth*strength*mod(row, 2.0);

    float fromCentre = length(fragTexCoord - vec2(0.5));
    colour *= 1.0 - vignetteStrength*strength*smoothstep(0.35, 0.8, fromCentre);

    // The frame is opaque: see-through clouds and trails must not let the window's old
    // contents show through.
    finalColor = vec4(colour*colDiffuse.rgb*fragColor.rgb, 1.0);
}
)glsl";
}

// The same effect for WebGL: GLSL ES 1.00 has neither textureSize nor uniform defaults. The
// frame is always the game's 1280 x 720 render texture, and the game sets the strength
// before every frame it presents.
const char* RetroScreenShaderSourceForBrowsers() {
    // GLSL ES fragment shaders have no default float precision, hence the precision line. The size
    // constant must match the texture's real dimensions, since both the fringe's one-pixel step
    // and the scanline rows derive from it. A strength that is not set reads as 0 here, which
    // turns the effect off.
    return R"glsl(#version 100
precision mediump float;

// VELKORA retro screen, as on the desktop: faint scanlines, a soft vignette and a slight
// colour fringe, on the frame's own rows and columns.

varying vec2 fragTexCoord;
varying vec4 fragColor;

uniform sampler2D texture0;
uniform vec4 colDiffuse;
uniform float strength;

const vec2 size = vec2(1280.0, 720.0);
const float scanlineDepth = 0.10;
const float vignetteStrength = 0.28;
const float fringeShare = 0.3;

void main()
{
    vec2 texel = vec2(1.0/size.x, 0.0);
    vec4 centre = texture2D(texture0, fragTexCoord);

    float red = mix(centre.r, texture2D(texture0, fragTexCoord - texel).r, fringeShare*strength);
    float blue = mix(centre.b, texture2D(texture0, fragTexCoord + texel).b, fringeShare*strength);
    vec3 colour = vec3(red, centre.g, blue);

    float row = floor(fragTexCoord.y*size.y);
    colour *= 1.0 - scanlineDepth*strength*mod(row, 2.0);

    float fromCentre = length(fragTexCoord - vec2(0.5));
    colour *= 1.0 - vignetteStrength*strength*smoothstep(0.35, 0.8, fromCentre);

    gl_FragColor = vec4(colour*colDiffuse.rgb*fragColor.rgb, 1.0);
}
)glsl";
}

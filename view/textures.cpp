// textures.cpp: loads the view's thirteen texture files and uploads them as texture numbers 1..13.
#include <GL/gl.h>

#include <string>

#include "output/output.h" // gTexFilePath
#include "view/view_gl.h"

const char* const kTextureFiles[kTextureCount] = {
    "texture1.tga",  "texture4.tga",  "texture5.tga",  "texture6.tga",  "texture7.tga",
    "texture8.tga",  "texture9.tga",  "texture11.tga", "texture12.tga", "texture23.tga",
    "texture24.tga", "texture25.tga", "texture301.tga"};

TextureImage texture;

namespace {

// Uploads image as the 2-D texture texName with linear filtering; 1 if OpenGL took it.
int UploadTexture(const TextureImage& image, unsigned int texName) {
    // Forget earlier errors (bounded: without a context some drivers report one for ever).
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
    }
    GLenum format = image.BitsPerPixel == 32 ? GL_RGBA : GL_RGB;
    glBindTexture(GL_TEXTURE_2D, texName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // NOTE: RGB rows are tightly packed; OpenGL's default 4-byte row alignment would read past
    // the end of an image whose width times three is not a multiple of four.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format, GLsizei(image.Width), GLsizei(image.Height), 0, format,
                 GL_UNSIGNED_BYTE, image.Pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return glGetError() == GL_NO_ERROR; // e.g. larger than this OpenGL takes
}

} // namespace

// Loads gTexFilePath + fileName as texture number texName; 1 when loaded and uploaded, 0 otherwise.
int LoadTGA(TextureImage* image, const char* fileName, unsigned int texName) {
    std::string path = std::string(gTexFilePath) + fileName;
    if (!ReadTGAFile(path.c_str(), image)) return 0;
    image->TexName = texName;
    int ok = UploadTexture(*image, texName);
    // Only the texture object is kept; the pixels live on in OpenGL.
    FreeTextureImage(image);
    return ok;
}

// Loads the thirteen texture files as texture numbers 1..13; files that fail are skipped.
void LoadGLTextures() {
    for (int k = 0; k < kTextureCount; ++k) LoadTGA(&texture, kTextureFiles[k], unsigned(k + 1));
}

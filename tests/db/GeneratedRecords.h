// Movie records as a real collection holds them, for the crash test and the
// add benchmark: every record has the same shape, and names repeat, the
// popular ones often.
#pragma once

#include <random>
#include <string>

#include "filter/MovieFilterInfo.h"

class CRecordGenerator {
public:
    // The shape of every record.
    enum {
        kDirectors = 3,
        kActors = 8,
        kCategories = 3,
        kProducers = 2,
        kWriters = 2,
        kAudioTracks = 3,
        kSubtitles = 3,
        kFeatures = 4
    };

    explicit CRecordGenerator(unsigned seed) : m_rng(seed) {}

    CMovieFilterInfo Next(long number)
    {
        CMovieFilterInfo info;
        info.m_strTitle = "Movie " + std::to_string(number);
        info.m_strYear = std::to_string(1930 + number % 90);
        info.m_strStudio = Pick("Studio", 40);
        Fill(info.m_Directors, "Director", 800, kDirectors);
        Fill(info.m_Actors, "Actor", 3000, kActors);
        for (int i = 0; i < kActors; ++i)
            info.m_Roles.push_back("Role " + std::to_string(i));
        Fill(info.m_Categories, "Category", 20, kCategories);
        Fill(info.m_Producers, "Producer", 1000, kProducers);
        Fill(info.m_Writers, "Writer", 1000, kWriters);
        info.m_strDVDStudio = Pick("Studio", 40);
        info.m_strEdition = Pick("Edition", 6);
        Fill(info.m_AudioLanguages, "Language", 12, kAudioTracks);
        for (int i = 0; i < kAudioTracks; ++i)
            info.m_AudioFormats.push_back(kAudioFormats[i]);
        Fill(info.m_Subtitles, "Language", 12, kSubtitles);
        Fill(info.m_Features, "Feature", 25, kFeatures);
        info.m_bOwned = true;
        info.m_fPurchasePrice = static_cast<float>(number % 3000) / 100.0f;
        info.m_strPurchasePlace = Pick("Vendor", 12);
        return info;
    }

private:
    static constexpr const char *kAudioFormats[kAudioTracks] = {"Dolby Digital 5.1", "Stereo", "dts"};

    // Low numbers are drawn far more often than high ones.
    std::string Pick(const char *kind, int pool)
    {
        const double u = std::uniform_real_distribution<double>(0.0, 1.0)(m_rng);
        return std::string(kind) + " " + std::to_string(static_cast<int>(pool * u * u * u));
    }
    // `count` different names of one kind.
    void Fill(CStringList &list, const char *kind, int pool, int count)
    {
        while (static_cast<int>(list.size()) < count) {
            std::string name = Pick(kind, pool);
            bool taken = false;
            for (const std::string &existing : list)
                taken = taken || existing == name;
            if (!taken)
                list.push_back(std::move(name));
        }
    }

    std::mt19937 m_rng;
};

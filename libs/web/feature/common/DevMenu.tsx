// The developer menu: debug mode, environment, content editor, feature flags and animation settings.
import { useState } from 'react';
import { getConfigSafely, useTranslation } from '@quorvanta/util';
import {
  changeApiUrl,
  changeDebugEditor,
  changeEnv,
  EDITORS,
  ENVIRONMENTS,
  FEATURE_FLAG_NAMES,
  setAnimationFactor,
  setAnimationsEnabled,
  setFeatureFlag,
  triggerDebug,
  triggerDevMenu,
  useAnimationSettings,
  useApiUrl,
  useDebug,
  useDevMenuOpen,
  useEnv,
  useFeatureFlags,
} from '@quorvanta/feature/ui';
import { Button, ContentDialog, SelectField, Switch, TextField } from '@quorvanta/design-system';
import { showDialog } from '@quorvanta/web-util';

function EditorSettings() {
  const t = useTranslation().DevMenu;
  const [editor, setEditor] = useState(() => getConfigSafely().debugEditor ?? '');
  const choose = (id: string) => {
    setEditor(id);
    void changeDebugEditor(id);
  };
  const listed = EDITORS.some((option) => option.value === editor);
  return (
    <>
      <SelectField
        label={t.editor()}
        options={EDITORS}
        value={listed ? editor : ''}
        onChange={(event) => choose(event.target.value)}
      />
      <TextField
        label={t.editorId()}
        value={editor}
        onChange={(event) => choose(event.target.value)}
        spellCheck={false}
      />
    </>
  );
}

function EnvironmentSettings() {
  const t = useTranslation().DevMenu;
  const env = useEnv();
  const apiUrl = useApiUrl();
  const [freeUrl, setFreeUrl] = useState(apiUrl);
  const options = env === 'custom' ? [{ label: apiUrl, value: 'custom' }, ...ENVIRONMENTS] : ENVIRONMENTS;
  return (
    <>
      <SelectField
        label={t.environment()}
        options={options}
        value={env}
        onChange={(event) => void changeEnv(event.target.value)}
      />
      <form
        className="qv-field"
        onSubmit={(event) => {
          event.preventDefault();
          if (freeUrl.trim()) changeApiUrl(freeUrl.trim());
        }}
      >
        <TextField label={t.apiUrl()} value={freeUrl} type="url" onChange={(event) => setFreeUrl(event.target.value)} />
        <Button type="submit" priority="secondary" size="small">
          {t.apply()}
        </Button>
      </form>
    </>
  );
}

export function DevMenu() {
  const t = useTranslation().DevMenu;
  const debug = useDebug();
  const devMenuOpen = useDevMenuOpen();
  const flags = useFeatureFlags();
  const animation = useAnimationSettings();
  return (
    <ContentDialog title={t.title()} titleStyle="brand" autoFocus>
      <Switch label={t.debugMode()} checked={debug} onChange={(on) => void triggerDebug(on)} />
      <Switch label={t.devMenu()} checked={devMenuOpen} onChange={(on) => void triggerDevMenu(on)} />
      <EnvironmentSettings />
      <EditorSettings />
      <h3>{t.featureFlags()}</h3>
      {FEATURE_FLAG_NAMES.map((name) => (
        <Switch
          key={name}
          label={t.flags[name].label()}
          description={t.flags[name].description()}
          checked={flags[name]}
          onChange={(on) => void setFeatureFlag(name, on)}
        />
      ))}
      <TextField
        label={t.animationFactor()}
        type="number"
        min={0}
        step={0.1}
        value={animation.factor}
        onChange={(event) => setAnimationFactor(event.target.valueAsNumber)}
      />
      <Switch label={t.animations()} checked={animation.enabled} onChange={(on) => setAnimationsEnabled(on)} />
    </ContentDialog>
  );
}

/** Shown on the welcome and home screens while the developer menu is switched on; `light` on brand backgrounds. */
export function DevMenuButton({ light }: { light?: boolean }) {
  const t = useTranslation().DevMenu;
  if (!useDevMenuOpen()) return null;
  return (
    <Button
      priority="tertiary"
      variant="accent"
      light={light}
      size="small"
      onClick={() => void showDialog(<DevMenu />)}
    >
      {t.title()}
    </Button>
  );
}
